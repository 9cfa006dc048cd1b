/*
 * Declares what one opening of the home screen needs and the view that uses it. The static Build
 * fills the template handles before the view wakes, so OnWake can subscribe to the buttons;
 * Initialize then stores the model, and OnOpen and OnClose bracket the time in which the screen is
 * active. The state flags separate three things: being active now, having been opened before, and
 * having had the menu buttons set up.
 */
#pragma once

#include "core/services/CachedService.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"
#include "meta/home/HomeOpeningOrigin.h"
#include "ui/framework/UIScreenView.h"
#include "ui/framework/UIViewData.h"

namespace Corvel {

class CanvasGroup;
class ChaptersPlayButtonView;
class CountryProgressBarView;
class CountryView;
class EventButtonsGroupController;
class FtueMissionPanelController;
class HeaderView;
class HomeModel;
class MainMenuMetaButtons;
class NavBarController;
class Node;
class PlayButtonController;
class QuorvinTallixWrapper;
class SafeArea;
class StartRVController;
class UIButtonView;
class XPRoadMainMenuButton;

// A scoped enum declared without an underlying type uses int, so this is enough to pass the mode
// by value without including its header. The definition has to keep the same underlying type.
enum class ProgressionMode;

struct HomeScreenData : ScreenData {
    // Must be set: Initialize subscribes to its SkinChange without a check.
    Ref<HomeModel> Model;
    // Read in OnOpen, where origins that precede Navbar in the enum make the header, navigation
    // bar and buttons slide in.
    HomeOpeningOrigin Origin = HomeOpeningOrigin::AppLaunch;
    // Run by OnPlayButtonClicked; the view itself does not start the match.
    Action PlayClicked;
    // Run when the start offer raises UseStartBigger. It is looked up in the current data at that
    // moment, so a new opening's callback replaces the old one.
    Action StartBiggerUsed;
};

/// The screen between matches: the player's character on the country being painted, and the way into a match.
/// What it does for the chapters is in HomeScreenView.chapters.cpp.
class HomeScreenView final : public UIScreenViewWith<HomeScreenData>, public IHubRootScreen {
public:
    static Ref<HomeScreenView> Build(Node& parent);
    static bool Reskinned();

    /// From the start of its opening to the start of its closing.
    bool IsActive() const { return _isActive; }
    // Becomes true at the end of InitMainMenuButtons, after XpButton has been assigned. OnClose
    // does not reset it, so it says nothing about whether the screen is open.
    bool ButtonsInitialized() const { return _areButtonsInitialized; }
    // Empty until the first opening has set up the menu. It may refer to another button after a
    // later opening, so ask again instead of keeping a copy.
    const Handle<XPRoadMainMenuButton>& XpButton() const { return _xpButton; }
    /// Where experience and cards fly from.
    const Handle<Node>& XpParticles() const { return _xpParticles; }

    void OnPlayButtonClicked() const;
    void SetChapterProgressionMode(ProgressionMode mode) const;

    void SuspendOwnedBackgrounds() override;
    void ResumeOwnedBackgrounds() override;

private:
    // The template
    void BuildStage(Node& parent);
    void BuildButtons(Node& parent);

    // Opening and closing
    void OnWake() override;
    void Initialize(const HomeScreenData& data) override;
    void OnOpen() override;
    void OnCompleteOpenVisuals() override;
    void OnClose() override;
    // The camera is set once the closing is over, whereas CloseChapters already runs when it
    // starts.
    void OnClosed() override { ApplyChapterCameraForCurrentMode(); }
    void Listen();
    void StopListening();
    void SetSurroundingsShown(bool isShown, bool animated) const;
    void InitMainMenuButtons();
    void LoadFtuePanel();

    // The country and the character
    void ShowCountry();
    void ShowStadium();
    bool ShouldShowProgressBar() const;
    void RefreshProgressBarPosition() const;
    void AdjustWorldLeagueButtonWidth() const;
    void OnWorldRankUpdated(int crownCount, int newRank) const;
    void OnSkinChanged() const;
    void OnCharacterClicked() const;
    void OnLeaderboardClicked();

    // The offer
    void TryEnableRvView() const;
    void OnRvLoaded(bool isLoaded) const;

    // The chapters
    void OpenChapters();
    void CloseChapters() const;
    void InitializeChapterVisuals() const;
    void InitChaptersPlayButton();
    void StickChaptersOverlay() const;
    void ApplyChapterCameraForCurrentMode() const;
    void OnChapterSceneToggled(bool isSceneActive);
    void SetWorldAlpha(float alpha) const;

    CachedService<HeaderView> _header;
    CachedService<NavBarController> _navBar;
    CachedService<QuorvinTallixWrapper> _ads;
    // Kept between openings and replaced in Initialize, which first unsubscribes from the model
    // held so far.
    Ref<HomeModel> _homeModel;

    // BuildStage also uses its node to find the sea behind the stage, so Build assigns it before
    // the stage is built.
    Handle<CanvasGroup> _backgroundCanvasGroup;
    Handle<SafeArea> _safeArea;
    Handle<CountryView> _countryView;
    Handle<CountryProgressBarView> _countryProgressBarView;
    Handle<UIButtonView> _characterClickButton;
    Handle<UIButtonView> _crownClickButton;
    Handle<UIButtonView> _rankClickButton;
    Handle<PlayButtonController> _playButton;
    Handle<StartRVController> _startRVController;
    Handle<MainMenuMetaButtons> _regularMetaButtons;
    Handle<MainMenuMetaButtons> _chaptersMetaButtons;
    Handle<EventButtonsGroupController> _eventButtonsGroupController;
    Handle<Node> _xpParticles;
    // Used for the first-week panel only when there is no chapters play button to supply an
    // anchor.
    Handle<Node> _ftuePanelAnchor;

    // Built when they are first needed.
    Handle<XPRoadMainMenuButton> _xpButton;
    Handle<FtueMissionPanelController> _ftuePanel;
    Handle<ChaptersPlayButtonView> _chaptersPlayButton;

    Tween _chapterFade;
    Tween _chapterCameraToggleTween;
    bool _isActive = false;
    // Tells the first reveal of the character from later ones; ShowCountry sets it while reading
    // it.
    bool _hasOpened = false;
    bool _areButtonsInitialized = false;
};

} // namespace Corvel
