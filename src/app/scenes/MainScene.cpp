#include "app/installers/SceneMainServicesInstaller.h"
#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"
#include "core/camera/MainCameraController.h"
#include "utils/lighting/LightViews.h"
#include "utils/pooling/ScenePoolsManagers.h"

namespace Corvel {

void GameScenes::BuildMain(Node& root) {
    ServiceHost services(root, ServiceControllerIds::SceneMain, ServiceLayers::Scene);
    services.Install<SceneMainServicesInstaller>();
    services.Build<MainCameraController>();
    services.Build<HomeLightView>();
    services.Build<GameplayLightView>();
    services.Add<MainPoolsManager>();
}

} // namespace Corvel
