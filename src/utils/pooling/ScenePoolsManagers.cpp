#include "utils/pooling/ScenePoolsManagers.h"

namespace Corvel {

void MainPoolsManager::ReturnPlayerHudViews() {
    // TODO(ui/widgets): when PlayerHudViewsPool is registered, call its ReturnAllActive
}

Node& MultiplayerPoolsManager::PoolsParent() {
    if (!_defaultGroup) {
        _defaultGroup = Owner().CreateChild("DefaultGroup");
    }
    return *_defaultGroup;
}

std::vector<Handle<IPool>> MultiplayerPoolsManager::GetPools() const {
    if (!_defaultGroup) {
        return {};
    }
    return _defaultGroup->GetAllInChildren<IPool>(Search::IncludeInactive);
}

} // namespace Corvel
