/*
 * Drives the home's play buttons and the switch between World and Season. Initialize wires the
 * clicks and shows the current mode, and OnScreenOpen applies the lock, the badge and the first
 * week's hiding of the switch. A click on a side asks the home screen for the other mode, opens
 * the intro or explains the lock; the visuals follow when the chapters service raises
 * MainMenuSwapped. Separately, the switch is lifted clear of play labels that draw above their
 * buttons, on opening and on each language change.
 */
#include "meta/chapters/ui/ChaptersPlayButtonView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "appservices/localization/LocalizationParametersController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "meta/chapters/ui/ChaptersIntroScreenView.h"
#include "meta/home/HomeScreenView.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/world/WorldDataModel.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"
#include "ui/toasts/ToastController.h"

#include <algorithm>
#include <limits>

namespace Corvel {

namespace {

constexpr float FlipSeconds = 0.25f;
constexpr int ToastOrder = 100;
/// The least room between the switch and what the play button's label draws.
constexpr float SwitchClearance = 8.f;
/// How far a play label whose strokes rise out of its button may shrink to bring them back.
constexpr float SmallestPlayLabelShare = 0.8f;

/// A height in `rect`'s own units, in the world.
float WorldY(const RectTransform& rect, float y) {
    // Maps linearly from the rect's bottom and top to its world corners 0 and 1. With y from -50,
    // height 100 and corners at 10 and 20, a y of 0 gives 15. Values outside the rect extrapolate,
    // 100 giving 25, which is what measuring strokes above a label needs. The height must not be
    // zero.
    const auto corners = rect.WorldCorners();
    return corners[0].y + (y - rect.GetRect().y) / rect.GetRect().height * (corners[1].y - corners[0].y);
}

void Feedback(HapticGroups haptic, std::string_view sound) {
    AbstractHapticController::TryPlay(haptic);
    AudioManager::TryPlay(sound);
}

} // namespace

void ChaptersPlayButtonView::Initialize(HomeScreenView& homeScreenView) {
    // A second call would subscribe the handlers again.
    if (_isInitialized) {
        return;
    }
    _isInitialized = true;
    _homeScreenView = &homeScreenView;
    _worldPlayButton->Click.Subscribe(this, &ChaptersPlayButtonView::OnWorldPlayClick);
    _seasonPlayButton->Click.Subscribe(this, &ChaptersPlayButtonView::OnSeasonPlayClick);
    _seasonButton->Click.Subscribe(this, &ChaptersPlayButtonView::SwapToSeason);
    _worldButton->Click.Subscribe(this, &ChaptersPlayButtonView::SwapToWorld);
    if (const auto chapters = ServiceController::TryGet<ChaptersController>()) {
        chapters->MainMenuSwapped.Subscribe(this, &ChaptersPlayButtonView::OnProgressionModeChanged);
    }
    // Called directly rather than through OnProgressionModeChanged, so the first display doesn't
    // flip.
    UpdateModeVisuals(ChaptersController::CurrentMode());
    Localization::Changed().Subscribe(this, &ChaptersPlayButtonView::KeepSwitchClearOfPlayLabels);
}

void ChaptersPlayButtonView::OnScreenOpen() {
    const bool unlocked = ChaptersController::Unlocked();
    _lockImage->SetActive(!unlocked);
    const auto chapters = ServiceController::TryGet<ChaptersController>();
    // The badge invites a move to the season, so it shows only while World is the current mode.
    _notificationImage->SetActive(chapters && chapters->ShouldHighlightHomeSwitch() &&
                                  chapters->GetProgressionMode() == ProgressionMode::World);
    // While locked, the lock stands in the place of the Season label.
    _inactiveSeasonText->SetActive(unlocked && ChaptersController::CurrentMode() == ProgressionMode::World);
    // Hidden only when the chapters are locked and the first week is still running.
    _panel->SetActive(unlocked || !FirstWeekController::Ongoing());
    KeepSwitchClearOfPlayLabels();
}

/// The tall strokes of Nastaliq rise far above their line and out of the play button: its word shrinks a little
/// towards the button, and the switch stands higher by what is left, clear of them. Where the label keeps inside its
/// button, as the other scripts do, both stay as they are.
void ChaptersPlayButtonView::KeepSwitchClearOfPlayLabels() {
    auto& track = RectTransform::Of(*_track);
    const auto corners = track.WorldCorners();
    const float worldPerUnit = (corners[1].y - corners[0].y) / track.GetRect().height;
    // Written as a negation so that NaN, from a track of zero height and zero extent, also leaves
    // here before the divisions below.
    if (!(worldPerUnit > 0.f)) {
        return;
    }
    const auto inkTopOf = [](Label& label) {
        // The font size may just have changed, so the layout is brought up to date before its ink
        // is measured.
        label.Refresh();
        const auto& rect = RectTransform::Of(label.Owner());
        return WorldY(rect, label.Layout().InkExtent().YMax());
    };
    // Lower than any real height, so the first label measured replaces it. Both labels count,
    // whichever mode is shown, so the switch doesn't shift when the mode changes.
    float inkTop = -std::numeric_limits<float>::infinity();
    for (const auto& [button, label] :
         {std::pair{_worldPlayButton, _worldPlayLabel}, {_seasonPlayButton, _seasonPlayLabel}}) {
        // Starts from the full size each time; otherwise repeated runs would keep shrinking the
        // label.
        label->SetFontSize(_playLabelSize);
        const float top = inkTopOf(*label);
        const float buttonTop = RectTransform::Of(button->Owner()).WorldCorners()[1].y;
        const float middle = WorldY(RectTransform::Of(label->Owner()), label->GetRect().Center().y);
        // The share brings the ink top down to the button's top, taking the ink to scale about the
        // label's middle. With middle 60, button top 100 and ink top 105, it is 40 / 45, about
        // 0.89. An ink top of 120 would need 0.67 and is held at 0.8. The second test keeps the
        // divisor positive.
        if (top > buttonTop && top > middle) {
            label->SetFontSize(_playLabelSize *
                               std::max(SmallestPlayLabelShare, (buttonTop - middle) / (top - middle)));
        }
        // Measured again after the shrink, since the limit of 0.8 may leave strokes above the
        // button.
        inkTop = std::max(inkTop, inkTopOf(*label));
    }
    // Takes the present rise back out, so running this again gives the same result. With the
    // bottom at 130, a rise of 20 and 0.5 world units per unit, the settled bottom is 120. Ink up
    // to 125 then asks for 5 / 0.5 + 8 = 18 units, while ink up to 110 gives -12 and so 0.
    const float settledBottom = corners[0].y - track.AnchoredPosition().y * worldPerUnit;
    const float rise = std::max(0.f, (inkTop - settledBottom) / worldPerUnit + SwitchClearance);
    track.SetAnchoredPosition({track.AnchoredPosition().x, rise});
}

Node& ChaptersPlayButtonView::FtueAnchor() const {
    return *_ftueAnchor;
}

void ChaptersPlayButtonView::UpdateModeVisuals(ProgressionMode mode) {
    const bool chapter = mode == ProgressionMode::Chapter;
    _seasonText->SetActive(chapter);
    _worldText->SetActive(!chapter);
    _inactiveSeasonText->SetActive(!chapter);
    _inactiveWorldText->SetActive(chapter);
    // Mirroring carries the knob from the left side to the right. The labels lie outside the
    // mirrored node, so their text isn't reversed.
    _background->SetLocalScale(chapter ? Vector3(-1.f, 1.f, 1.f) : Vector3(1.f));
    // The parent is the holder made for each mode, so the whole group is switched, not just the
    // button.
    _worldPlayButton->Owner().Parent()->SetActive(!chapter);
    _seasonPlayButton->Owner().Parent()->SetActive(chapter);
    const auto chapters = ServiceController::TryGet<ChaptersController>();
    _notificationImage->SetActive(!chapter && chapters && chapters->ShouldHighlightHomeSwitch());
}

void ChaptersPlayButtonView::OnProgressionModeChanged(ProgressionMode mode) {
    _flip.Kill();
    // A flip cut short leaves the buttons tilted, so they are set upright before the next full
    // turn begins.
    _buttonsContainer->SetLocalEulerAngles(Vector3(0.f));
    _flip = Tween::LocalRotate(*_buttonsContainer, Vector3(360.f, 0.f, 0.f), FlipSeconds, RotateMode::Exact)
                .Link(*_buttonsContainer);
    UpdateModeVisuals(mode);
}

void ChaptersPlayButtonView::SwapToWorld() {
    if (!_homeScreenView || ChaptersController::CurrentMode() == ProgressionMode::World) {
        return;
    }
    Feedback(HapticGroups::UiDefaultClick, "MainMenu_Slide");
    // The switch isn't redrawn here; that happens in OnProgressionModeChanged.
    _homeScreenView->SetChapterProgressionMode(ProgressionMode::World);
    TrackingHelper::TrackChapterMenuSwitched("World");
}

void ChaptersPlayButtonView::SwapToSeason() {
    if (!_homeScreenView || ChaptersController::CurrentMode() == ProgressionMode::Chapter) {
        return;
    }
    // Tested before the highlight, so a locked season explains itself and never opens the intro.
    if (!ChaptersController::Unlocked()) {
        OnSeasonLockClick();
        return;
    }
    const auto chapters = ServiceController::Get<ChaptersController>();
    // While the highlight is due, the click opens the intro instead, and this method leaves the
    // mode unchanged.
    if (chapters->ShouldHighlightHomeSwitch()) {
        Feedback(HapticGroups::UiDefaultClick, "Tap");
        _uiController->OpenScreen<ChaptersIntroScreenView>(InitMainTokenSource()).Forget();
        ChaptersIntroScreenView::TrackShown(ChaptersIntroScreenView::OpeningType::Manual);
        TrackingHelper::TrackChapterMenuSwitched("Chapter");
        return;
    }
    Feedback(HapticGroups::UiDefaultClick, "MainMenu_Slide");
    _homeScreenView->SetChapterProgressionMode(ProgressionMode::Chapter);
    TrackingHelper::TrackChapterMenuSwitched("Chapter");
}

void ChaptersPlayButtonView::OnSeasonLockClick() {
    Feedback(HapticGroups::UiFail, "Tap_Locked");
    const ChaptersV1Config& config = ChaptersController::Config();
    // A positive country goal takes precedence; otherwise the count of games played decides.
    const bool byCountries = config.LevelsCompletedFTA > 0;
    const int remaining = byCountries
                              ? config.LevelsCompletedFTA - WorldDataModel::Instance().TotalCountriesConqueredCount()
                              : config.GetFirstTimeAppearanceValue() - AnalyticsHelper::GetGameCount();
    // With a goal of 5 and 3 done it shows 2; with 5 or more done it still shows 1, never zero or
    // less.
    const int shown = std::max(remaining, 1);
    // Set before the toast is requested, so the number is in place when its text is shown.
    if (const auto parameters = ServiceController::TryGet<LocalizationParametersController>()) {
        parameters->SetParameter("SEASON_FTA", std::to_string(shown));
    }
    if (const auto toasts = ServiceController::TryGet<ToastController>()) {
        if (byCountries) {
            toasts->ShowLocalizedToast(Localization::CountedTerm("Chapters/fta_level_desc", shown),
                                       "Complete {0} countries to unlock!", 0.f, ToastOrder);
        } else {
            toasts->ShowLocalizedToast(Localization::CountedTerm("Chapters/fta_games_desc", shown),
                                       "Play {0} games to unlock!", 0.f, ToastOrder);
        }
    }
}

void ChaptersPlayButtonView::OnWorldPlayClick() {
    if (_homeScreenView) {
        _homeScreenView->OnPlayButtonClicked();
    }
}

void ChaptersPlayButtonView::OnSeasonPlayClick() {
    // Same call as for World: the mode isn't passed along, so the home screen has to know it.
    if (_homeScreenView) {
        _homeScreenView->OnPlayButtonClicked();
    }
}

void ChaptersPlayButtonView::OnDispose() {
    _flip.Kill();
    for (const auto& button : {_worldPlayButton, _seasonPlayButton, _worldButton, _seasonButton}) {
        if (button) {
            button->Click.UnsubscribeAll(this);
        }
    }
    Localization::Changed().UnsubscribeAll(this);
    // Looked up again rather than assumed, as the service may be absent by now.
    if (const auto chapters = ServiceController::TryGet<ChaptersController>()) {
        chapters->MainMenuSwapped.UnsubscribeAll(this);
    }
}

} // namespace Corvel
