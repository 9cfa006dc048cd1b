#pragma once

#include "engine/physics/world/ColliderEntry.h"

#include <memory>
#include <vector>

class b2DynamicTree;

namespace Corvel {

/// Finds the colliders whose bounds may meet a box.
class BroadPhase {
public:
    BroadPhase();
    ~BroadPhase();

    /// Adds the entry, or moves it to where its shape now is.
    void Place(ColliderEntry& entry);
    void Remove(ColliderEntry& entry);
    /// Appends in no particular order.
    void Query(const Extent& area, std::vector<ColliderEntry*>& found) const;

private:
    std::unique_ptr<b2DynamicTree> _tree;
};

} // namespace Corvel
