#include "engine/behaviour/TreeTask.h"

#include <utility>

namespace Corvel {

TreeStatus TreeTask::Tick(BehaviorTree& tree) {
    _tree = &tree;
    if (const auto settled = std::exchange(_settledStatus, std::nullopt)) {
        _lastStatus = *settled;
        return _lastStatus;
    }
    if (!std::exchange(_running, true)) {
        OnStart();
    }
    _lastStatus = OnUpdate();
    if (_lastStatus != TreeStatus::Running) {
        Abort();
    }
    return _lastStatus;
}

void TreeTask::Abort() {
    if (std::exchange(_running, false)) {
        OnEnd();
    }
}

bool TreeCondition::WantsToInterrupt(bool parentWatches) {
    if (!parentWatches) {
        return false;
    }
    const TreeStatus status = OnUpdate();
    if (status != _lastStatus && status != TreeStatus::Running) {
        _settledStatus = status;
    }
    return _settledStatus.has_value();
}

} // namespace Corvel
