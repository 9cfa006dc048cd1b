#include "app/installers/DebugGameplayTrackersInstaller.h"
#include "app/installers/GameplayServicesInstaller.h"
#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"

namespace Corvel {

void GameScenes::BuildGameplay(Node& root) {
    ServiceHost services(root, ServiceControllerIds::SceneGameplay, ServiceLayers::Scene,
                         ServiceHost::Start::WithRegistry);
    services.Install<GameplayServicesInstaller>();
    services.Install<DebugGameplayTrackersInstaller>();
}

} // namespace Corvel
