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
class TreeBranch final : public TreeTask {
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
    std::optional<std::size_t> FindInterrupter(bool watchConditions);
    bool MayInterrupt(std::size_t index) const;

    TreeStatus _continueOn;
    AbortType _abortType;
    /// One bit for each of the first children that can interrupt: a tick asks no other, and so does not touch them.
    /// Children past the bits are always asked.
    std::uint64_t _interrupters = 0;
    std::vector<TreeTaskPtr> _children;
    std::size_t _finishedCount = 0;
    std::size_t _resumeAt = 0;
};

} // namespace Corvel
