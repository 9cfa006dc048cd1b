#include "app/installers/AppServices.h"
#include "app/installers/ProjectMainServicesInstaller.h"
#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"
#include "economy/EconomyController.h"

namespace Corvel {

void GameScenes::BuildProjectScope(Node& root) {
    ServiceHost services(root, ServiceControllerIds::ProjectMain, ServiceLayers::Project);
    services.Install<ProjectMainServicesInstaller>();
    AddAppServices(services);
    services.Assign(MakeRef<EconomyController>());
}

} // namespace Corvel
