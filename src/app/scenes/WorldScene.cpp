/*
 * Adds the light and the pools of the world; with no Install call, the host creates a plain
 * installer during the first Build.
 */
#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"
#include "utils/lighting/LightViews.h"
#include "utils/pooling/ScenePoolsManagers.h"

namespace Corvel {

void GameScenes::BuildWorld(Node& root) {
    ServiceHost services(root, ServiceControllerIds::SceneWorld, ServiceLayers::Scene,
                         ServiceHost::Start::WithRegistry);
    services.Build<WorldLightView>();
    services.Add<WorldPoolsManager>();
}

} // namespace Corvel
