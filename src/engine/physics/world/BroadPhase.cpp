#include "engine/physics/world/BroadPhase.h"

#include "engine/physics/ColliderShape.h"

#include <box2d/b2_dynamic_tree.h>

#include <utility>

namespace Corvel {
namespace {

b2AABB ToBox(const Extent& extent) {
    return {{extent.Min.x, extent.Min.y}, {extent.Max.x, extent.Max.y}};
}

struct Collector {
    const b2DynamicTree& Tree;
    std::vector<ColliderEntry*>& Found;

    bool QueryCallback(int32 proxy) {
        Found.push_back(static_cast<ColliderEntry*>(Tree.GetUserData(proxy)));
        return true;
    }
};

} // namespace

BroadPhase::BroadPhase() : _tree(std::make_unique<b2DynamicTree>()) {}

BroadPhase::~BroadPhase() = default;

void BroadPhase::Place(ColliderEntry& entry) {
    const b2AABB box = ToBox(entry.Shape->GetExtent());
    if (entry.IsInWorld()) {
        _tree->MoveProxy(entry.Proxy, box, b2Vec2_zero);
    } else {
        entry.Proxy = _tree->CreateProxy(box, &entry);
    }
}

void BroadPhase::Remove(ColliderEntry& entry) {
    if (entry.IsInWorld()) {
        _tree->DestroyProxy(std::exchange(entry.Proxy, ColliderEntry::NoProxy));
    }
}

void BroadPhase::Query(const Extent& area, std::vector<ColliderEntry*>& found) const {
    Collector collector{*_tree, found};
    _tree->Query(&collector, ToBox(area));
}

} // namespace Corvel
