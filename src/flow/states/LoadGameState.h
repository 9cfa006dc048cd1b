#pragma once

#include "core/services/CachedService.h"
#include "flow/fsm/FSMState.h"

namespace Corvel {

class CoreScenesHandler;
class FlightModeController;

/// The boot: waits for everything that the game needs, then pushes the ordinary game on top of itself.
/// It stays at the bottom of the stack for the whole run.
class LoadGameState final : public FSMState<> {
public:
    Task<> OnEnter() override;
    Task<> OnEnable() override;
    Task<> OnExit() override;

private:
    Task<> WaitForTimeAndCloudSave();
    /// True when the prompt is up, and the game must not start.
    Task<bool> TryShowUpdatePrompt();
    /// Nothing plays under the update wall, wherever the game stood when it went up.
    static Task<> ReloadUnderUpdateWallAsync(CancellationToken token);
    void WaitForConnection();
    static void StartGame();

    CachedService<CoreScenesHandler> _scenesHandler;
    CachedService<FlightModeController> _flightModeController;
};

} // namespace Corvel
