#pragma once

#include "engine/assets/AssetReference.h"
#include "meta/events/collecttowin/CollectToWinModels.h"

#include <map>
#include <vector>

namespace Corvel {

/// Finds the pictures of each kind of collectible.
class CollectToWinIconHelper {
public:
    struct CollectToWinIcon {
        CollectToWinIconType type = CollectToWinIconType::Acorn;
        AssetReference icon;
        AssetReference sdf;
    };

    explicit CollectToWinIconHelper(std::vector<CollectToWinIcon> icons) : _collectToWinIcons(std::move(icons)) {}

    /// Throws `std::out_of_range` for a kind without an entry.
    const AssetReference& GetCollectToWinIcon(CollectToWinIconType type) const;
    const AssetReference& GetCollectToWinSdf(CollectToWinIconType type) const;

private:
    const CollectToWinIcon& Find(CollectToWinIconType type) const;

    std::vector<CollectToWinIcon> _collectToWinIcons;
    mutable std::map<CollectToWinIconType, const CollectToWinIcon*> _iconMap;
};

} // namespace Corvel
