/*
 * Waits for a started scene and lets one more frame pass before the registry initializes services,
 * and hands the players' HUD views back once an unload has ended.
 */
#include "flow/scenes/ModeSceneHandler.h"

#include "core/services/ServicesRegistry.h"
#include "engine/async/Waits.h"

namespace Corvel {

Task<> ModeSceneHandler::StartServices(SceneLoad load, CancellationToken token) {
    co_await load.WaitAsync(token);
    co_await Wait::NextFrame(token);
    ServicesRegistry::InitializeServices();
}

Task<> ModeSceneHandler::ReturnHudViewsAfter(Task<> unloading) {
    co_await unloading;
    if (const auto pools = ServiceController::TryGet<MainPoolsManager>()) {
        pools->ReturnPlayerHudViews();
    }
}

} // namespace Corvel
