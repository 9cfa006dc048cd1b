/*
 * Node handling for the PowerElementPool template, kept out of its header so that users of the
 * pool need not include the container controller.
 */
#include "powers/effects/PowerElementPool.h"

#include "core/services/ServiceController.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"

#include <fmt/format.h>

namespace Corvel::Detail {

Node& MakePowerPoolContainer(std::string_view poolName, int ownerId) {
    const std::string name = fmt::format("{}_PoolContainer_{}", poolName, ownerId);
    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    // Without the match's containers the pool still gets a node, created by name alone.
    if (!containers) {
        return Node::Create(name);
    }
    return containers->GetContainer(ContainerEnum::PooledItems, 0).CreateChild(name);
}

void DestroyPowerPoolNode(Node& node) {
    Destroy(node);
}

} // namespace Corvel::Detail
