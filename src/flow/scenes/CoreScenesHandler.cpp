#include "flow/scenes/CoreScenesHandler.h"

#include "engine/async/Waits.h"

namespace Corvel {

void CoreScenesHandler::StartLoadingCoreScenes() {
    _projectScope.Start("ProjectScopeScene", Scenes::Activation::Deferred);
    _ui.Start("UI", Scenes::Activation::Deferred);
    _main.Start("Main", Scenes::Activation::Deferred);
}

Task<> CoreScenesHandler::WaitForCoreScenesLoadedAndActivated() {
    // One after another: the services of each scene rely on those of the scenes before it.
    for (const SceneLoad* load : std::array{&_projectScope, &_ui, &_main}) {
        const Handle<Scene> scene = co_await load->WaitAsync();
        scene->Activate();
    }
}

void CoreScenesHandler::UnloadPreloaderScene() {
    Scenes::UnloadAsync(Scenes::Find("Preloader")).Forget();
}

Task<> CoreScenesHandler::UnloadAllLoadedScenes() {
    return Wait::All({_ui.UnloadAsync(), _main.UnloadAsync(), _projectScope.UnloadAsync()});
}

} // namespace Corvel
