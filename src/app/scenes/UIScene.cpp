#include "app/installers/SceneUIServicesInstaller.h"
#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"
#include "core/camera/UiCameraController.h"

namespace Corvel {

void GameScenes::BuildUI(Node& root) {
    ServiceHost services(root, ServiceControllerIds::SceneUI, ServiceLayers::Scene);
    services.Install<SceneUIServicesInstaller>();
    services.Build<UiCameraController>();
}

} // namespace Corvel
