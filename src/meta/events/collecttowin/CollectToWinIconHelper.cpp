/*
 * Looks up a collectible's icon or SDF picture by kind, through a map that Find builds from the
 * entry list on first use.
 */
#include "meta/events/collecttowin/CollectToWinIconHelper.h"

#include "engine/data/Enum.h"

#include <stdexcept>

namespace Corvel {

const CollectToWinIconHelper::CollectToWinIcon& CollectToWinIconHelper::Find(CollectToWinIconType type) const {
    if (_iconMap.empty()) {
        // A later entry of one kind replaces an earlier one.
        for (const CollectToWinIcon& icon : _collectToWinIcons) {
            // The map points into _collectToWinIcons, so that vector must keep its elements in
            // place once the map is built.
            _iconMap[icon.type] = &icon;
        }
    }
    const auto found = _iconMap.find(type);
    if (found == _iconMap.end()) {
        throw std::out_of_range("No collect-to-win icon of the kind " + Enum::Name(type));
    }
    return *found->second;
}

const AssetReference& CollectToWinIconHelper::GetCollectToWinIcon(CollectToWinIconType type) const {
    return Find(type).icon;
}

const AssetReference& CollectToWinIconHelper::GetCollectToWinSdf(CollectToWinIconType type) const {
    return Find(type).sdf;
}

} // namespace Corvel
