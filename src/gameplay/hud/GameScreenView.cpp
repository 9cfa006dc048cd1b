/*
 * Runs the match screen through its life: opening resets and shows everything, closing hides it,
 * and the widgets are switched off a frame after the close has ended. While the view is enabled,
 * the revive popup fades the interface out and a successful revive brings it back. What the player
 * sees depends on the root group's alpha, the canvas and the pause button together. The fade runs
 * on by itself, so showing and closing both stop it first.
 */
#include "gameplay/hud/GameScreenView.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "economy/header/HeaderView.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "engine/tween/Ease.h"
#include "features/FeatureConfiguration.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/counters/CurrencyVariantView.h"
#include "gameplay/hud/notifications/DeathNoticeView.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/notifications/Activable.h"
#include "meta/home/settings/SettingsController.h"
#include "meta/home/statistics/StatisticsController.h"
#include "meta/missions/FirstWeekController.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/layout/LayoutHelpers.h"
#include "ui/progress/ILevelProgressView.h"
#include "ui/progress/LevelProgressController.h"

#include <utility>

namespace Corvel {

namespace {

constexpr float BestMarkerSeconds = 0.2f;
constexpr float HideSeconds = 0.15f;
/// From the screen's edges.
constexpr float PauseButtonInset = 36.f;

float BestScore() {
    const auto statistics = ServiceController::TryGet<StatisticsController>();
    return statistics ? statistics->BestScore() : 0.f;
}

bool ShowsCoins() {
    const FeatureConfiguration& features = FeatureManager::Configuration();
    return !features.RemoveGameplayCoins.IsEnabled() && !features.XPForLoops.IsEnabled() &&
           !FirstWeekController::IsChangeActive(FtueChange::HideCurrencies);
}

} // namespace

RectTransform& GameScreenView::ScreenRect() const {
    return RectTransform::Of(Owner());
}

void GameScreenView::OnEnable() {
    EventBus::RevivePopupOpened.Subscribe(this, &GameScreenView::HideGui);
    EventBus::ReviveSuccess.Subscribe(this, &GameScreenView::ShowGui);
}

// The subscription to flying texts is not ended here but in OnClose, since opening starts it.
void GameScreenView::OnDisable() {
    EventBus::RevivePopupOpened.UnsubscribeAll(this);
    EventBus::ReviveSuccess.UnsubscribeAll(this);
}

void GameScreenView::OnOpen() {
    // If the view reopens before the pending task has run, the widgets are switched off now and
    // the flag is cleared; otherwise that task would switch them off after the activation below.
    DeactivateEnableables();
    _deathNotice->Hide();
    PlacePauseButton();
    ServiceController::Get<HeaderView>()->Hide();
    PrepareProgressBar();
    // A declined revive has left it hidden.
    ShowGui(GameMode::Default);
    // Has to follow ShowGui, which sets the alpha to 1 and shows the pause button, and
    // PrepareProgressBar, which shows the bar; when hiding is asked for, this takes all three away
    // again.
    UAHideGamePlayUI(ServiceController::Get<GameplayController>()->IsUAHideGamePlayUI());
    for (const auto& enableable : _enableables) {
        enableable->Activate();
    }
    SetupCountersLayout();
}

void GameScreenView::PrepareProgressBar() {
    ILevelProgressView& bar = _progress->View();
    bar.SetSkin(*ServiceController::Get<SkinController>()->GetCurrentSkin());
    bar.SetRect(LevelProgressViewType::Gameplay);
    bar.SetValue(0.f);
    bar.Show(/*instantly=*/false);
    bar.SetBest(BestScore(), 0.f);
    // The marker follows later gains only if the best score lies above the low end of the visible
    // range.
    if (BestScore() > static_cast<float>(bar.BestMinMaxVisibleRange().x)) {
        _flyingTexts->FlyingTextTriggered.Subscribe(this, &GameScreenView::OnFlyingTextTriggered);
    }
}

void GameScreenView::OnFlyingTextTriggered(const FlyingTextData& data) {
    if (data.Type == GameplayFlyingTextType::PercentageGain) {
        // The best score is read afresh, and the marker gets 0.2 seconds to move, where opening
        // gives it none.
        _progress->View().SetBest(BestScore(), BestMarkerSeconds);
    }
}

void GameScreenView::PlacePauseButton() const {
    // In the corner that the minimap leaves free.
    const bool isMapOnRight = ServiceController::Get<SettingsController>()->Model.IsMinimapOnRight();
    RectTransform& rect = RectTransform::Of(*_pauseButton);
    // The setting names a side of the screen, which does not turn with the reading.
    rect.SetKeepsLeftToRight(true);
    const Vector2 corner = isMapOnRight ? Vector2{0.f, 0.f} : Vector2{1.f, 0.f};
    rect.SetAnchors(corner, corner);
    // Pivot and anchors share the corner, so the inset is measured inward from it: x is 36 on the
    // left and -36 on the right.
    rect.SetPivot(corner);
    rect.SetAnchoredPosition({isMapOnRight ? PauseButtonInset : -PauseButtonInset, PauseButtonInset});
}

void GameScreenView::OnClose() {
    // The match's interface goes at once: faded out, it would lie over the next screen as that fades in.
    _fade.Kill();
    _rootCanvasGroup->SetAlpha(0.f);
    _pauseButton->SetActive(false);
    // TryGet lets closing go on when a service is not there.
    if (const auto& texts = _flyingTexts.TryGet()) {
        texts->FlyingTextTriggered.UnsubscribeAll(this);
        texts->ForceHideAll(/*includeZoneToasts=*/true);
    }
    if (const auto& progress = _progress.TryGet()) {
        progress->Hide(/*instantly=*/false);
    }
}

void GameScreenView::OnClosed() {
    // Set before the task starts, so that whichever comes first, the next frame or a reopening,
    // does the work and the other finds nothing to do.
    _enableablesDeactivatePending = true;
    DeactivateNextFrame(LifetimeToken()).Forget();
}

Task<> GameScreenView::DeactivateNextFrame(CancellationToken token) {
    co_await NextFrame(token);
    DeactivateEnableables();
}

void GameScreenView::DeactivateEnableables() {
    if (!std::exchange(_enableablesDeactivatePending, false)) {
        return;
    }
    for (const auto& enableable : _enableables) {
        enableable->Deactivate();
    }
}

void GameScreenView::SetupCountersLayout() {
    // The exchange stands first so that even the first call marks the layout as done. Later
    // openings return here unless the first-week feature is on, as ShowsCoins also depends on the
    // FirstWeekController.
    if (std::exchange(_countersLayoutInitialized, true) && !FeatureManager::Configuration().FirstWeek.IsEnabled()) {
        return;
    }
    _currencySceneObjectLeft->SetActive(ShowsCoins());
    FreezeCountersLayout(LifetimeToken()).Forget();
}

// Laid out once, the column costs nothing while its numbers count.
Task<> GameScreenView::FreezeCountersLayout(CancellationToken token) {
    // The layout has to be on while the column is measured, and goes off only after the refresh.
    // The currency view is awaited only where its column is shown; the extra frame passes in both
    // cases.
    _verticalLayoutLeft->SetEnabled(true);
    if (_currencySceneObjectLeft->ActiveSelf()) {
        co_await _currencyView->WaitUntilReadyAsync(token);
    }
    co_await NextFrame(token);
    LayoutFitRefresher::RefreshContentFitters(RectTransform::Of(_verticalLayoutLeft->Owner()));
    _verticalLayoutLeft->SetEnabled(false);
}

// Unlike HideGui, this leaves the canvas enabled and takes the progress bar along.
void GameScreenView::UAHideGamePlayUI(bool hide) {
    _rootCanvasGroup->SetAlpha(hide ? 0.f : 1.f);
    _pauseButton->SetActive(!hide);
    if (hide) {
        _progress->Hide(/*instantly=*/true);
    } else {
        _progress->Show(/*instantly=*/true);
    }
}

void GameScreenView::HideGui(GameMode /*mode*/) {
    _pauseButton->SetActive(false);
    // With the canvas already off there is nothing to fade. Otherwise it goes off only when the
    // fade ends, as disabling it sooner would cut the fade short.
    if (_gameplayUiCanvas->IsEnabled()) {
        _fade.Kill();
        _fade =
            Tween::Fade(*_rootCanvasGroup, 0.f, HideSeconds).Ease(Ease::OutSine).Unscaled().OnComplete(this, [this] {
                _gameplayUiCanvas->SetEnabled(false);
            });
    }
}

void GameScreenView::ShowGui(GameMode /*mode*/) {
    // Comes first, as a running fade would lower the alpha again and then switch the canvas off.
    _fade.Kill();
    _gameplayUiCanvas->SetEnabled(true);
    _rootCanvasGroup->SetAlpha(1.f);
    _pauseButton->SetActive(true);
}

} // namespace Corvel
