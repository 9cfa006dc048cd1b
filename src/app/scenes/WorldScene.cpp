#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"

namespace Corvel {

void GameScenes::BuildWorld(Node& root) {
    ServiceHost services(root, ServiceControllerIds::SceneWorld, ServiceLayers::Scene,
                         ServiceHost::Start::WithRegistry);
}

} // namespace Corvel
