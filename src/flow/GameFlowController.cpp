/*
 * Creates the state machine, queues LoadGameState as its first state, and tracks the latest loaded
 * mode until disposal.
 */
#include "flow/GameFlowController.h"

#include "core/signals/EventBus.h"
#include "flow/states/LoadGameState.h"

namespace Corvel {

void GameFlowController::OnServiceInitialize() {
    _gameFsm = MakeRef<GameFSM>();
    _gameFsm->Push<LoadGameState>();
    EventBus::GameModeLoaded.Subscribe(this, [this](const auto& mode) { _currentGameMode = mode; });
}

void GameFlowController::OnDispose() {
    EventBus::GameModeLoaded.UnsubscribeAll(this);
    // Null when disposal comes before OnServiceInitialize.
    if (_gameFsm) {
        _gameFsm->Dispose();
    }
}

} // namespace Corvel
