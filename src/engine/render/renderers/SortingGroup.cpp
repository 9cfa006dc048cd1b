/*
 * Enabled groups register their owner node in one file-wide map, and a lookup climbs from a node
 * through its parents to find the group that rules it.
 */
#include "engine/render/renderers/SortingGroup.h"

#include "engine/scene/Node.h"

#include <unordered_map>

namespace Corvel {
namespace {

std::unordered_map<const Node*, const SortingGroup*> groups;

} // namespace

const SortingGroup* SortingGroup::Around(const Node& node) {
    const SortingGroup* outermost = nullptr;
    for (const Node* above = &node; above != nullptr && !groups.empty(); above = above->Parent()) {
        if (const auto found = groups.find(above); found != groups.end()) {
            // The climb goes on past a match, so a higher group overwrites it.
            outermost = found->second;
        }
    }
    return outermost;
}

void SortingGroup::OnEnable() {
    groups[&Owner()] = this;
}

void SortingGroup::OnDisable() {
    groups.erase(&Owner());
}

} // namespace Corvel
