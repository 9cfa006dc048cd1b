#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"
#include "meta/chapters/scene/ChapterBackgroundController.h"

namespace Corvel {

void GameScenes::BuildChapter(Node& root) {
    ServiceHost services(root, ServiceControllerIds::SceneChapter, ServiceLayers::Scene,
                         ServiceHost::Start::WithRegistry);
    services.Build<ChapterBackgroundController>();
}

} // namespace Corvel
