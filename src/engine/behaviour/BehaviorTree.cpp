#include "engine/behaviour/BehaviorTree.h"

#include <utility>

namespace Corvel {

void BehaviorTree::SetTree(TreeTaskPtr root) {
    StopTree();
    _root = std::move(root);
    _started = StartWhenEnabled;
}

void BehaviorTree::StopTree() {
    _started = false;
    if (_ticking) {
        _stopping = true;
    } else if (_root) {
        _root->Abort();
    }
}

void BehaviorTree::Tick() {
    if (!IsRunning() || _ticking) {
        return;
    }
    // A copy, since a task may replace the tree that it is part of.
    const std::shared_ptr<TreeTask> root = _root;
    _ticking = true;
    TreeStatus status = TreeStatus::Running;
    try {
        status = root->Tick(*this);
    } catch (...) {
        _ticking = false;
        _stopping = false;
        root->Abort();
        throw;
    }
    _ticking = false;
    if (std::exchange(_stopping, false)) {
        root->Abort();
    } else if (status != TreeStatus::Running) {
        _started = RestartWhenComplete;
    }
}

void BehaviorTree::OnEnable() {
    if (StartWhenEnabled) {
        StartTree();
    }
}

void BehaviorTree::OnDisable() {
    if (!PauseWhenDisabled) {
        StopTree();
    }
}

void BehaviorTree::OnDestroy() {
    SetTree(nullptr);
    _variables.clear();
}

} // namespace Corvel
