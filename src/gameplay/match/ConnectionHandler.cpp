/*
 * Ties connection tracking to the start and end of a match, and the pause to the popup of the
 * flight mode gate. Nothing is subscribed until the features are initialized, and nothing at all
 * if `FlightModeBetterFlow` is off; `GameManager` then registers its own handling. The gate can be
 * absent at any point, so it is looked up again on each use.
 */
#include "gameplay/match/ConnectionHandler.h"

#include "core/signals/EventBus.h"
#include "features/FeatureManager.h"
#include "gameplay/match/PauseController.h"
#include "meta/home/flightmode/FlightModeController.h"

namespace Corvel {

void ConnectionHandler::OnServiceInitialize() {
    Initialize(LifetimeToken()).Forget();
}

void ConnectionHandler::OnDispose() {
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
    if (const auto& gate = _flightModeController.TryGet()) {
        gate->PopupUpdated.UnsubscribeAll(this);
    }
}

Task<> ConnectionHandler::Initialize(CancellationToken token) {
    co_await WaitUntil(&FeatureManager::IsInitialized, token);
    if (!FeatureManager::Configuration().FlightModeBetterFlow.IsEnabled()) {
        co_return;
    }
    EventBus::GameStartedAllModes.Subscribe(this, &ConnectionHandler::OnGameStarted);
    EventBus::GameFinishedAllModes.Subscribe(this, &ConnectionHandler::OnGameFinished);
    ListenToPopup();
}

void ConnectionHandler::ListenToPopup() {
    if (const auto& gate = _flightModeController.TryGet()) {
        // Runs at initialization and again at every game start, so the old subscription goes
        // first; otherwise one popup change would be handled several times.
        gate->PopupUpdated.UnsubscribeAll(this);
        gate->PopupUpdated.Subscribe(this, &ConnectionHandler::OnFlightModePopupUpdated);
    }
}

Handle<FlightModeController> ConnectionHandler::ActiveGate() const {
    const auto& gate = _flightModeController.TryGet();
    return gate && gate->IsFeatureActive() ? gate : nullptr;
}

void ConnectionHandler::OnGameStarted(GameMode) {
    // The gate's scene may have been loaded after this service started.
    ListenToPopup();
    if (const auto gate = ActiveGate()) {
        gate->StartConnectionTracking();
    }
}

void ConnectionHandler::OnGameFinished(GameMode) {
    if (const auto gate = ActiveGate()) {
        gate->StopConnectionTracking();
        gate->HideInGamePopup(/*playCallback=*/true);
    }
}

void ConnectionHandler::OnFlightModePopupUpdated(bool isVisible) {
    // A repeated state is dropped, so each `PauseGame` made here is matched by one `UnpauseGame`,
    // and a first "hidden" does not lift a pause that this class never took.
    if (isVisible == _isHoldingPause) {
        return;
    }
    _isHoldingPause = isVisible;
    if (isVisible) {
        _pauseController->PauseGame();
    } else {
        _pauseController->UnpauseGame();
    }
}

} // namespace Corvel
