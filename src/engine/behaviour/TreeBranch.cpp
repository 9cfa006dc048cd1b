#include "engine/behaviour/TreeBranch.h"

#include "engine/behaviour/BehaviorTree.h"

#include <utility>

namespace Corvel {

TreeBranch::TreeBranch(TreeStatus continueOn, AbortType abortType, std::vector<TreeTaskPtr> children)
    : _continueOn(continueOn), _abortType(abortType), _children(std::move(children)) {}

bool TreeBranch::WantsToInterrupt(bool /*parentWatches*/) {
    if (_abortType != AbortType::LowerPriority && _abortType != AbortType::Both) {
        return false;
    }
    const auto interrupter = FindInterrupter(/*watchConditions=*/true);
    _resumeAt = interrupter.value_or(0);
    return interrupter.has_value();
}

void TreeBranch::OnStart() {
    _finishedCount = std::exchange(_resumeAt, 0);
}

TreeStatus TreeBranch::OnUpdate() {
    if (_finishedCount < _children.size() && _children[_finishedCount]->IsRunning()) {
        if (const auto interrupter = FindInterrupter(_abortType == AbortType::Self || _abortType == AbortType::Both)) {
            _children[_finishedCount]->Abort();
            _finishedCount = *interrupter;
        }
    }
    while (_finishedCount < _children.size()) {
        const TreeStatus status = _children[_finishedCount]->Tick(Tree());
        if (status == TreeStatus::Running || Tree().IsStopping()) {
            return TreeStatus::Running;
        }
        ++_finishedCount;
        if (status != _continueOn) {
            return status;
        }
    }
    return _continueOn;
}

void TreeBranch::OnEnd() {
    for (const TreeTaskPtr& child : _children) {
        child->Abort();
    }
}

std::optional<std::size_t> TreeBranch::FindInterrupter(bool watchConditions) {
    for (std::size_t i = 0; i < _finishedCount; ++i) {
        if (_children[i]->WantsToInterrupt(watchConditions)) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace Corvel
