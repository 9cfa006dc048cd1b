/*
 * Holds the part of the home screen that switches between the world map and the chapters scene
 * behind it. `OpenChapters` and `CloseChapters` frame a visit and set the state at once, while
 * `OnChapterSceneToggled` fades between the two during one. The world's alpha, the navigation tab
 * and the chapter camera must agree with the current progression mode, so each path sets them
 * together. The overlay and the background controller are optional services and are looked up at
 * each use.
 */
#include "meta/home/HomeScreenView.h"

#include "core/screen/SafeArea.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasGroup.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/scene/ChapterBackgroundController.h"
#include "meta/chapters/scene/ChaptersOpaqueUiSuspend.h"
#include "meta/chapters/ui/ChaptersOverlayView.h"
#include "meta/chapters/ui/ChaptersPlayButtonView.h"
#include "meta/home/widgets/CountryProgressBarView.h"
#include "meta/home/widgets/StartRVController.h"
#include "meta/levelend/country/CountryView.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/FtueMissionPanelController.h"
#include "meta/world/map/WorldScreenView.h"
#include "ui/navbar/NavBarController.h"
#include "ui/navbar/NavBarScreens.h"
#include "ui/widgets/PlayButtonController.h"

namespace Corvel {

namespace {

constexpr float SwapSeconds = 0.2f;
constexpr float OverlayFollowSeconds = 1.f;

void ShowTabOf(NavBarController& navBar, bool isChapter) {
    // The calls differ only in order: the tab that belongs to the mode is named first.
    if (isChapter) {
        navBar.ToggleTabsEnabled<ChaptersSeasonScreenView, WorldScreenView>();
    } else {
        navBar.ToggleTabsEnabled<WorldScreenView, ChaptersSeasonScreenView>();
    }
}

void SetChapterCamera(bool isEnabled) {
    if (const auto background = ServiceController::TryGet<ChapterBackgroundController>()) {
        background->SetCameraEnabled(isEnabled);
    }
}

} // namespace

void HomeScreenView::SetChapterProgressionMode(ProgressionMode mode) const {
    ServiceController::Get<ChaptersController>()->SwapToMode(mode);
}

void HomeScreenView::SuspendOwnedBackgrounds() {
    ChaptersOpaqueUiSuspend::Suspend();
}

void HomeScreenView::ResumeOwnedBackgrounds() {
    ChaptersOpaqueUiSuspend::Resume();
}

void HomeScreenView::OpenChapters() {
    ApplyChapterCameraForCurrentMode();
    if (ChaptersController::Enabled()) {
        InitializeChapterVisuals();
    }
    StickChaptersOverlay();
    if (ChaptersController::ShouldShowOldMenu()) {
        // Origins listed before `Navbar`, such as `LevelEnd`, animate the button; `Navbar` and
        // those after it show it at once. The order of that enum therefore matters here.
        _playButton->ShowPlayButton(/*animate=*/Data().Origin < HomeOpeningOrigin::Navbar);
    } else {
        InitChaptersPlayButton();
    }
    if (_ftuePanel && ChaptersController::Unlocked()) {
        ServiceController::Get<FirstWeekController>()->InvalidateUser();
        _ftuePanel->Disappear();
    }
}

void HomeScreenView::CloseChapters() const {
    if (const auto overlay = ServiceController::TryGet<ChaptersOverlayView>()) {
        // Instant, because the screen is closing and leaves no time for a transition.
        overlay->SetLevelPanelEnabled(false, /*instant=*/true);
    }
    StickChaptersOverlay();
}

void HomeScreenView::InitializeChapterVisuals() const {
    const bool isChapter = ChaptersController::CurrentMode() == ProgressionMode::Chapter;
    _navBar->UpdateNavBar();
    ShowTabOf(*_navBar, isChapter);
    // The world is drawn over the chapter scene, so it has to be fully transparent for the scene
    // to show.
    SetWorldAlpha(isChapter ? 0.f : 1.f);
    if (const auto overlay = ServiceController::TryGet<ChaptersOverlayView>(); overlay && isChapter) {
        overlay->SetLevelPanelEnabled(true, /*instant=*/true);
        overlay->RefreshLevelPanel();
    }
}

void HomeScreenView::InitChaptersPlayButton() {
    _playButton->HidePlayButton();
    // Built on first use and kept, so later openings only run `OnScreenOpen` on the same button.
    if (!_chaptersPlayButton) {
        _chaptersPlayButton = ChaptersPlayButtonView::Build(_safeArea->Owner());
        _chaptersPlayButton->Initialize(*this);
    }
    _chaptersPlayButton->OnScreenOpen();
}

void HomeScreenView::StickChaptersOverlay() const {
    if (const auto overlay = ServiceController::TryGet<ChaptersOverlayView>();
        overlay && ChaptersController::Unlocked()) {
        overlay->StickWithTransform(Content(), OverlayFollowSeconds);
    }
}

void HomeScreenView::ApplyChapterCameraForCurrentMode() const {
    // An inactive home turns the camera off even in chapter mode.
    SetChapterCamera(_isActive && ChaptersController::CurrentMode() == ProgressionMode::Chapter);
}

void HomeScreenView::OnChapterSceneToggled(bool isSceneActive) {
    const float alpha = isSceneActive ? 0.f : 1.f;
    // The running fade is stopped first, or two tweens would write the same alpha.
    _chapterFade.Kill();
    // Starts from the opposite end: showing the chapter scene runs from 1 to 0, leaving it from 0
    // to 1.
    _chapterFade = Tween::Value(this, 1.f - alpha, alpha, SwapSeconds, [this](float now) { SetWorldAlpha(now); });
    _countryProgressBarView->SetEnabled(ShouldShowProgressBar(), /*instant=*/false, SwapSeconds);
    ShowTabOf(*_navBar, isSceneActive);

    // The scene stays in view for as long as the background is fading over it.
    SetChapterCamera(true);
    // Drops a switch-off still waiting from the last toggle. Without this, going back to the
    // chapters within 0.2 seconds would turn the camera off while their scene is showing.
    _chapterCameraToggleTween.Kill();
    if (isSceneActive) {
        _startRVController->Disable(/*instantly=*/false);
    } else {
        // Waits exactly as long as the fade, so the camera stops once the world covers the scene.
        _chapterCameraToggleTween = DelayCall(SwapSeconds, [] { SetChapterCamera(false); });
        // The scene can be toggled while home is not active, and then no video offer is brought
        // up.
        if (_isActive) {
            TryEnableRvView();
        }
    }
    AdjustWorldLeagueButtonWidth();
}

void HomeScreenView::SetWorldAlpha(float alpha) const {
    _countryView->SetAlpha(alpha);
    // The map and its background fade as one; either left opaque would hide the scene.
    _backgroundCanvasGroup->SetAlpha(alpha);
}

} // namespace Corvel
