#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"
#include "meta/chapters/scene/ChapterBackgroundController.h"

namespace Corvel {

void GameScenes::BuildChapter(Node& root) {
    // Loaded on the first switch into the chapter mode, long after the boot, so it starts its services itself.
    ServiceHost services(root, ServiceControllerIds::SceneChapter, ServiceLayers::Scene);
    services.Build<ChapterBackgroundController>();
}

} // namespace Corvel
