#pragma once

#include "core/services/IService.h"
#include "flow/scenes/SceneLoad.h"

namespace Corvel {

/// Loads the three scenes that last for the whole run.
class CoreScenesHandler final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    /// Nothing in them wakes yet.
    void StartLoadingCoreScenes();
    Task<> WaitForCoreScenesLoadedAndActivated();
    void TrySetMainSceneActive() const { _main.TrySetActive(); }
    static void UnloadPreloaderScene();
    Task<> UnloadAllLoadedScenes();

private:
    SceneLoad _projectScope;
    SceneLoad _ui;
    SceneLoad _main;
};

} // namespace Corvel
