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
    ~TreeBranch() override;

    bool WantsToInterrupt(bool parentWatches) override;
    bool CanInterrupt() const override;

protected:
    void OnStart() override;
    TreeStatus OnUpdate() override;
    void OnEnd() override;

private:
    /// The first of the finished children that wants to run again.
    using ChildIndex = std::uint32_t;
    /// As many as fit where a list of them would stand.
    static constexpr std::size_t KeptChildren = 3;

    TreeTask& Child(ChildIndex index) const {
        return *(_childCount <= KeptChildren ? _keptChildren[index] : _listedChildren[index]);
    }
    std::optional<ChildIndex> FindInterrupter(bool watchConditions);
    bool MayInterrupt(ChildIndex index) const;

    TreeStatus _continueOn;
    AbortType _abortType;
    std::uint16_t _childCount = 0;
    /// One bit for each of the first children that can interrupt: a tick asks no other, and so does not touch them.
    /// Children past the bits are always asked.
    std::uint64_t _interrupters = 0;
    /// The branch owns its children. A few are kept in its own cache line, more in a list of their own.
    union {
        TreeTask* _keptChildren[KeptChildren];
        TreeTask** _listedChildren;
    };
    ChildIndex _finishedCount = 0;
    ChildIndex _resumeAt = 0;
};

static_assert(sizeof(TreeBranch) == 64);

} // namespace Corvel
