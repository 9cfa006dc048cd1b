/*
 * Runs children in order from one index, `_finishedCount`, and goes back to an earlier child that
 * would now end differently. A tick that finds its child still running first asks the finished
 * ones, then goes on until a child keeps running or breaks the series. Once the branch has ended,
 * its parent can ask the same through `WantsToInterrupt`, which leaves the child to begin with in
 * `_resumeAt` for the next `OnStart`.
 */
#include "engine/behaviour/TreeBranch.h"

#include "engine/behaviour/BehaviorTree.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace Corvel {

namespace {

/// As many as `_interrupters` has bits.
constexpr std::size_t FlaggedChildren = 64;

} // namespace

TreeBranch::TreeBranch(TreeStatus continueOn, AbortType abortType, std::vector<TreeTaskPtr> children)
    : _continueOn(continueOn), _abortType(abortType), _childCount(static_cast<std::uint16_t>(children.size())) {
    // Thrown before any child is released, so the vector still frees them all.
    if (children.size() > std::numeric_limits<std::uint16_t>::max()) {
        throw std::length_error("A branch holds at most 65,535 children");
    }
    TreeTask** const list =
        _childCount <= KeptChildren ? _keptChildren : (_listedChildren = new TreeTask*[_childCount]);
    for (std::size_t index = 0; index < children.size(); ++index) {
        if (index < FlaggedChildren && children[index]->CanInterrupt()) {
            _interrupters |= std::uint64_t{1} << index;
        }
        list[index] = children[index].release();
    }
}

TreeBranch::~TreeBranch() {
    for (ChildIndex index = 0; index < _childCount; ++index) {
        delete &Child(index);
    }
    if (_childCount > KeptChildren) {
        delete[] _listedChildren;
    }
}

bool TreeBranch::CanInterrupt() const {
    return _abortType == AbortType::LowerPriority || _abortType == AbortType::Both;
}

bool TreeBranch::WantsToInterrupt(bool /*parentWatches*/) {
    if (!CanInterrupt()) {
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
    if (_finishedCount < _childCount && Child(_finishedCount).IsRunning()) {
        // Conditions heed this flag, but nested branches go by their own abort type and can
        // interrupt even when it is false.
        if (const auto interrupter = FindInterrupter(_abortType == AbortType::Self || _abortType == AbortType::Both)) {
            // Aborted before the index moves, as `OnEnd` reaches just the child at the index.
            Child(_finishedCount).Abort();
            _finishedCount = *interrupter;
        }
    }
    while (_finishedCount < _childCount) {
        const TreeStatus status = Child(_finishedCount).Tick(Tree());
        // The index stays on this child, so that the abort after the tick finds it.
        if (status == TreeStatus::Running || Tree().IsStopping()) {
            return TreeStatus::Running;
        }
        // Counted before the status is judged, so that the child that ended the run can be asked
        // later: a sequence whose child 0 fails stops at 1, and child 0 can then interrupt.
        ++_finishedCount;
        if (status != _continueOn) {
            return status;
        }
    }
    return _continueOn;
}

void TreeBranch::OnEnd() {
    // Only the child where the run stands can still be running: every earlier one has ended, no later one has begun.
    if (_finishedCount < _childCount) {
        Child(_finishedCount).Abort();
    }
}

std::optional<TreeBranch::ChildIndex> TreeBranch::FindInterrupter(bool watchConditions) {
    for (ChildIndex index = 0; index < _finishedCount; ++index) {
        if (MayInterrupt(index) && Child(index).WantsToInterrupt(watchConditions)) {
            return index;
        }
    }
    return std::nullopt;
}

bool TreeBranch::MayInterrupt(ChildIndex index) const {
    // With bits 101, children 0 and 2 are asked. Testing the index first also keeps the shift
    // below 64.
    return index >= FlaggedChildren || ((_interrupters >> index) & 1u) != 0;
}

} // namespace Corvel
