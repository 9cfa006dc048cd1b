/*
 * Handles a quick respawn from the popup to its closing. Show pauses the game and opens the popup,
 * TryQuickRespawn goes to the respawn directly or by way of an ad, and PerformQuickRespawn tells
 * the caller, the event bus and the tracking. Hide fades the mask and then closes what is still
 * open.
 */
#include "gameplay/arena/tutorial/QuickRespawnController.h"

#include "core/signals/EventBus.h"
#include "economy/header/HeaderView.h"
#include "gameplay/arena/tutorial/QuickRespawnPopupView.h"
#include "gameplay/match/GameplayController.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/GameplayTrackingHelper.h"
#include "ui/framework/UIController.h"

namespace Corvel {

void QuickRespawnController::Show(Callback onRespawn, GameMode gameMode, const Handle<WorldV3PlayerModel>& killedBy,
                                  bool useAdFlow) {
    _onRespawn = std::move(onRespawn);
    _gameMode = gameMode;
    _useAdFlow = useAdFlow;
    // Clears what the previous showing left behind; the respawn count carries on.
    _isWaitingForAds = false;
    _isFsShown = false;
    ServiceController::Get<GameplayController>()->PauseGame(/*pauseJoystick=*/false);
    ServiceController::Get<UIController>()
        ->OpenPopup<QuickRespawnPopupView>(LifetimeToken(), {.KilledByPlayerModel = killedBy})
        .Forget();
}

void QuickRespawnController::TryQuickRespawn() {
    if (!_useAdFlow || std::exchange(_isWaitingForAds, true)) {
        PerformQuickRespawn();
        return;
    }
    // The player respawns whether or not an ad was shown; the result only goes into the tracking.
    const auto onAdEnded = [this](bool wasShown) {
        _isWaitingForAds = false;
        _isFsShown = wasShown;
        PerformQuickRespawn();
    };
    ServiceController::Get<QuorvinTallixWrapper>()->ShowInterstitial(
        WhileAlive(this, onAdEnded), /*ignoreConditions=*/false, "tutorial_quick_respawn");
}

void QuickRespawnController::PerformQuickRespawn() {
    // Without a callback, the revive event and the tracking still go out.
    if (_onRespawn) {
        _onRespawn({.Success = true, .Cost = CurrencyValue(Currency::FREE, 1)});
    }
    EventBus::FireReviveSuccess(_gameMode);
    // Counted before tracking, so the number sent includes this respawn.
    ++_quickRespawnCount;
    GameplayTrackingHelper::TrackQuickRespawn(_quickRespawnCount, _isFsShown);
}

void QuickRespawnController::OnRespawnSequenceComplete() {
    _isWaitingForAds = false;
    // The header and the popup are each looked up first, so either may already be gone.
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Hide();
    }
    if (const auto popup = ServiceController::Get<UIController>()->TryGetOpenPopup<QuickRespawnPopupView>()) {
        popup->Close();
    }
}

Task<> QuickRespawnController::Hide() {
    if (const auto popup = ServiceController::Get<UIController>()->TryGetOpenPopup<QuickRespawnPopupView>()) {
        // The popup must stay open until its mask has finished hiding, so closing comes after the
        // wait.
        co_await popup->HideMaskAsync();
    }
    OnRespawnSequenceComplete();
}

} // namespace Corvel
