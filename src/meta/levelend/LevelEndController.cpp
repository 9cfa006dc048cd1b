#include "meta/levelend/LevelEndController.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/input/Input.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/milestones/GameplayMilestonesController.h"
#include "gameplay/match/GameplayController.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/levelend/ChaptersLevelEndScreenView.h"
#include "meta/home/AppRateController.h"
#include "meta/home/config/AutoStartConfig.h"
#include "meta/levelend/LevelEndScreenView.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/world/WorldDataModel.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/GameplayTrackingHelper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/framework/UIController.h"
#include "utils/lighting/LightController.h"

namespace Corvel {

namespace {

/// Lets the player see where the cursor stopped.
constexpr float VideoDelay = 0.4f;

} // namespace

void LevelEndController::Open(LevelEndModel model) {
    if (ServiceController::Get<UIController>()->TryGetCurrentScreen<BaseLevelEndScreenView>()) {
        return;
    }
    _model = std::move(model);
    // A player who gave the match up asked to stop: no next match starts by itself.
    if (const auto match = ServiceController::TryGet<GameplayController>(); match && match->IsGivenUp()) {
        _model.CanAutoplayNextGame = false;
    }
    _isClosed = false;
    _isMultiplierUsed = false;
    OpenAsync().Forget();
}

Task<> LevelEndController::OpenAsync() {
    const auto ui = ServiceController::Get<UIController>();
    const bool opened =
        ChaptersController::CurrentMode() == ProgressionMode::Chapter
            ? static_cast<bool>(co_await ui->OpenScreen<ChaptersLevelEndScreenView>(LifetimeToken(), {.Model = _model}))
            : static_cast<bool>(co_await ui->OpenScreen<LevelEndScreenView>(LifetimeToken(), {.Model = _model}));
    if (!opened) {
        // The player must not be left in a finished match. Home grants the prizes.
        PayOverfill(CurrencyHudOptions::NoAnimation());
        TryClose();
    }
}

bool LevelEndController::TryClose() {
    if (std::exchange(_isClosed, true)) {
        return false;
    }
    Close.Raise(std::exchange(_model, {}));
    return true;
}

void LevelEndController::OnContinueClicked(BaseLevelEndScreenView& screen) {
    if (!_isClosed) {
        screen.PlayHide();
        TryClose();
        AppRateController::Prompt(AppRatePlacement::game_finished);
    }
}

void LevelEndController::OnAutoStart(BaseLevelEndScreenView& screen, bool pressed) {
    if (_isClosed) {
        return;
    }
    _model.StartsNextGame = true;
    OnContinueClicked(screen);
    // The match's interface shows at once: faded out, the level end would lie across it.
    screen.GetCanvasGroup().SetAlpha(0.f);
    ServiceController::Get<GameplayController>()->Play(/*fromWorldV3=*/true);
    // The countdown may end as the player presses on to the next game: that Enter or Space, or one that comes in the
    // frames before the match shows, was meant for the level end, not for the match that took its place.
    Input::SpendConfirms();
    ServiceController::Get<LightController>()->SetLight(LightIds::Gameplay);
    TrackingHelper::TrackAutoNextGame(pressed);
}

void LevelEndController::OnRewardMultiplierClicked(BaseLevelEndScreenView& screen, int index) {
    if (!_isClosed && SkipToken && !std::exchange(_isMultiplierUsed, true)) {
        MultiplyAsync(screen, index).Forget();
    }
}

Task<> LevelEndController::MultiplyAsync(Handle<BaseLevelEndScreenView> screen, int index) {
    const CancellationToken token = screen->OpenToken();
    const UILease block = screen->AcquireInputBlock();
    try {
        screen->PauseAutoStart();
        screen->OnRewardMultiplierSelected(index);
        co_await Delay(VideoDelay, token);
        const auto ads = ServiceController::Get<QuorvinTallixWrapper>();
        if (co_await ads->ShowRvAsync(screen->RewardMultiplierPlacement(), screen->RewardMultiplierAnchor(), token)) {
            GameplayTrackingHelper::MultiplyGameplayMilestones(
                ServiceController::Get<GameplayMilestonesController>()->GetPendingPrizes(), index);
            co_await screen->MultiplyPrizes(index, token);
        } else {
            _isMultiplierUsed = false;
            screen->ResetRewardMultiplier();
        }
    } catch (const std::exception& failure) {
        VandorLogger::LogException(failure);
        OnContinueClicked(*screen);
    }
}

bool LevelEndController::IsAutoStartAllowed() {
    return FeatureManager::Configuration().AutoStart.IsEnabled() && !FirstWeekController::Ongoing();
}

void LevelEndController::PayOverfill(const CurrencyHudOptions& options) {
    WorldDataModel& data = WorldDataModel::Instance();
    if (const int coins = data.PendingOverfillCoins(); coins > 0) {
        data.SetPendingOverfillCoins(0);
        CurrenciesController::AddCurrency(Currency::CO, coins, Placement::levelend_overfill, {.HudOptions = options});
    }
}

} // namespace Corvel
