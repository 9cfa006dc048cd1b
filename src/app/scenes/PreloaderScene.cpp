#include "app/installers/BootstrapServicesInstaller.h"
#include "app/installers/DeviceTierServiceInstaller.h"
#include "app/installers/PreloaderServicesInstaller.h"
#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"
#include "core/logging/VandorLogger.h"
#include "features/ABTestLoader.h"
#include "features/FeatureManager.h"

namespace Corvel {

void GameScenes::BuildPreloader(Node& root) {
    root.CreateChild("VandorLogger").Add<VandorLogger>();
    FeatureManager::Build(root);

    ServiceHost bootstrap(root, ServiceControllerIds::Bootstrap, ServiceLayers::Project);
    bootstrap.Install<BootstrapServicesInstaller>();

    ServiceHost services(root, ServiceControllerIds::ProjectPreloader, ServiceLayers::Project);
    services.Install<DeviceTierServiceInstaller>();
    services.Install<PreloaderServicesInstaller>();
    services.Add<ABTestLoader>();
}

} // namespace Corvel
