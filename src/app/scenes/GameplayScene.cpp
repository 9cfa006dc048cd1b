#include "app/installers/DebugGameplayTrackersInstaller.h"
#include "app/installers/GameplayServicesInstaller.h"
#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/territory/geometry/LayersProvider.h"
#include "utils/pooling/ScenePoolsManagers.h"

namespace Corvel {

void GameScenes::BuildGameplay(Node& root) {
    ServiceHost services(root, ServiceControllerIds::SceneGameplay, ServiceLayers::Scene,
                         ServiceHost::Start::WithRegistry);
    services.Add<LayersProvider>();
    services.Add<GameplayContainerController>();
    services.Add<GameplayPoolsManager>();
    services.Install<GameplayServicesInstaller>();
    services.Install<DebugGameplayTrackersInstaller>();
}

} // namespace Corvel
