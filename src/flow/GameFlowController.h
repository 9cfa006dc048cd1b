#pragma once

#include "core/async/AsyncService.h"
#include "flow/fsm/GameFSM.h"

namespace Corvel {

class IGameModeController;

/// Owns the game's state machine, starts the boot, and remembers which game mode loaded last.
class GameFlowController final : public AsyncService {
public:
    void OnServiceInitialize() override;

    GameFSM& GameFsm() const { return *_gameFsm; }
    /// Empty until the first mode has loaded.
    const Handle<IGameModeController>& CurrentGameMode() const { return _currentGameMode; }

private:
    void OnDispose() override;

    Ref<GameFSM> _gameFsm;
    Handle<IGameModeController> _currentGameMode;
};

} // namespace Corvel
