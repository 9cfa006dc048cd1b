/*
 * Drives the root task one tick at a time, and puts off a stop or the freeing of a replaced tree
 * that a task asks for in mid-tick. While `_ticking` is set, the old root's tasks are still on the
 * call stack, so stopping merely raises `_stopping`. Once the root returns, the tick aborts it if
 * asked and frees the replaced tree.
 */
#include "engine/behaviour/BehaviorTree.h"

#include <utility>

namespace Corvel {

void BehaviorTree::SetTree(TreeTaskPtr root) {
    StopTree();
    // The first tree replaced in a tick is the one being ticked; a second replacement frees a tree
    // that has not begun.
    if (_ticking && !_replaced) {
        _replaced = std::move(_root);
    }
    _root = std::move(root);
    _started = StartWhenEnabled;
}

void BehaviorTree::SetVariable(std::string_view name, std::any value) {
    if (Variable* variable = FindVariable(name)) {
        variable->value = std::move(value);
    } else {
        _variables.push_back({std::string(name), std::move(value)});
    }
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
    // A task may replace the tree that it is part of; the tree then stays as `_replaced` until the tick is over.
    TreeTask* const root = _root.get();
    _ticking = true;
    TreeStatus status = TreeStatus::Running;
    try {
        status = root->Tick(*this);
    } catch (...) {
        _ticking = false;
        _stopping = false;
        root->Abort();
        _replaced.reset();
        throw;
    }
    _ticking = false;
    // After a stop `_started` is left alone, since `SetTree` may already have set it for the new
    // tree.
    if (std::exchange(_stopping, false)) {
        root->Abort();
    } else if (status != TreeStatus::Running) {
        _started = RestartWhenComplete;
    }
    _replaced.reset();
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
