#include "app/installers/SceneMainServicesInstaller.h"
#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"

namespace Corvel {

void GameScenes::BuildMain(Node& root) {
    ServiceHost services(root, ServiceControllerIds::SceneMain, ServiceLayers::Scene);
    services.Install<SceneMainServicesInstaller>();
}

} // namespace Corvel
