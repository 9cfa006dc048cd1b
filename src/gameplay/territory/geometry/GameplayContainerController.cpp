/*
 * Hands out nodes from a map keyed by kind and id, creating a missing one under a parent that it
 * fetches through the same call, up to the controller's own node.
 */
#include "gameplay/territory/geometry/GameplayContainerController.h"

#include "engine/data/Enum.h"

#include <fmt/format.h>

namespace Corvel {

Node& GameplayContainerController::GetContainer(ContainerEnum kind, int id) {
    if (kind == ContainerEnum::Gameplay) {
        return Owner();
    }
    // This reference is held while the call for the parent may insert another entry, which is fine
    // because `std::map` does not move its elements on insertion.
    Handle<Node>& container = _containersDict[{kind, id}];
    if (!container) {
        Node& parent = GetContainer(kind == ContainerEnum::Player ? ContainerEnum::Players : ContainerEnum::Gameplay);
        // Player 2 ends in "_2 Container", while id 0 gets no number.
        const std::string suffix = id == 0 ? "" : fmt::format("_{}", id);
        container = parent.CreateChild(fmt::format("{}{} Container", Enum::Name(kind), suffix));
    }
    return *container;
}

bool GameplayContainerController::DestroyContainer(ContainerEnum kind, int id) {
    const auto entry = _containersDict.extract({kind, id});
    if (entry) {
        Destroy(entry.mapped());
    }
    return !entry.empty();
}

} // namespace Corvel
