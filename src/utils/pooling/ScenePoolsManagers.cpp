/*
 * Fits two managers to their scenes: one hands back HUD views on request, the other keeps its
 * pools under a child node and searches only there.
 */
#include "utils/pooling/ScenePoolsManagers.h"

#include "core/services/ServiceController.h"
#include "ui/playerhud/PlayerHudViewsPool.h"

namespace Corvel {

void MainPoolsManager::ReturnPlayerHudViews() {
    if (const auto pool = ServiceController::TryGet<PlayerHudViewsPool>()) {
        pool->ReturnAllActive();
    }
}

Node& MultiplayerPoolsManager::PoolsParent() {
    if (!_defaultGroup) {
        _defaultGroup = Owner().CreateChild("DefaultGroup");
    }
    return *_defaultGroup;
}

std::vector<Handle<IPool>> MultiplayerPoolsManager::GetPools() const {
    // The group is made with the first pool added, so without it there are none.
    if (!_defaultGroup) {
        return {};
    }
    return _defaultGroup->GetAllInChildren<IPool>(Search::IncludeInactive);
}

} // namespace Corvel
