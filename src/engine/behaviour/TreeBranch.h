#pragma once

#include "engine/behaviour/TreeTask.h"

#include <cstdint>
#include <vector>

namespace Corvel {

/// What a branch interrupts when one of its conditions changes its answer.
enum class AbortType : std::uint8_t {
    None,
    /// Its own running child.
    Self,
    /// A later sibling, running after the branch has finished.
    LowerPriority,
    Both
};

/// Runs its children in turn for as long as they end with one status: `Success` makes a sequence, `Failure` a selector.
/// Everything that a tick reads of a branch lies in one cache line.
class alignas(64) TreeBranch final : public TreeTask {
public:
    TreeBranch(TreeStatus continueOn, AbortType abortType, std::vector<TreeTaskPtr> children);

    bool WantsToInterrupt(bool parentWatches) override;
    bool CanInterrupt() const override;

protected:
    void OnStart() override;
    TreeStatus OnUpdate() override;
    void OnEnd() override;

private:
    /// The first of the finished children that wants to run again.
    using ChildIndex = std::uint32_t;

    std::optional<ChildIndex> FindInterrupter(bool watchConditions);
    bool MayInterrupt(ChildIndex index) const;

    TreeStatus _continueOn;
    AbortType _abortType;
    /// One bit for each of the first children that can interrupt: a tick asks no other, and so does not touch them.
    /// Children past the bits are always asked.
    std::uint64_t _interrupters = 0;
    std::vector<TreeTaskPtr> _children;
    ChildIndex _finishedCount = 0;
    ChildIndex _resumeAt = 0;
};

static_assert(sizeof(TreeBranch) == 64);

} // namespace Corvel
