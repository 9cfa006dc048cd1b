#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>

namespace Corvel {

class BehaviorTree;

enum class TreeStatus : std::uint8_t { Failure, Success, Running };

/// A node of a behaviour tree, and the base of the game's actions. It is started, updated once a tick for as long as
/// it answers `Running`, and ended, also when it is aborted.
class TreeTask {
public:
    TreeTask() = default;
    TreeTask(const TreeTask&) = delete;
    TreeTask& operator=(const TreeTask&) = delete;
    virtual ~TreeTask() = default;

    // A tree's tasks are made one after another as it is built, and each tick reads a few of them all over the tree:
    // they are placed side by side in blocks of their own rather than among whatever else the heap holds, so that a
    // tick reads few lines, and nearby ones.
    static void* operator new(std::size_t size) { return operator new(size, std::align_val_t{alignof(TreeTask)}); }
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* task) noexcept;
    static void operator delete(void* task, std::align_val_t) noexcept { operator delete(task); }

    TreeStatus Tick(BehaviorTree& tree);
    /// Ends a running task, and whatever runs beneath it.
    void Abort();
    bool IsRunning() const { return _running; }

    /// Asked of a finished task while a later sibling runs: whether it would now end differently, and so should run
    /// again. `parentWatches` says that the parent wants to know of its own conditions.
    virtual bool WantsToInterrupt(bool /*parentWatches*/) { return false; }
    /// Whether `WantsToInterrupt` can ever answer yes. It must not change once the task is built: a parent asks it
    /// once, and from then on passes over the children that cannot.
    virtual bool CanInterrupt() const { return false; }

protected:
    /// Valid from the first `OnStart`.
    BehaviorTree& Tree() const { return *_tree; }

    virtual void OnStart() {}
    virtual TreeStatus OnUpdate() = 0;
    virtual void OnEnd() {}

private:
    friend class TreeCondition;

    // What a tick reads of every task it passes, together after the vtable.
    BehaviorTree* _tree = nullptr;
    bool _running = false;
    TreeStatus _lastStatus = TreeStatus::Failure;
    /// The answer that caused an interruption. It stands for the next run, so that a chance is not rolled twice.
    std::optional<TreeStatus> _settledStatus;
};

using TreeTaskPtr = std::unique_ptr<TreeTask>;

/// A task that only asks a question. For conditional aborts it is asked again by `OnUpdate` alone, after its `OnEnd`.
class TreeCondition : public TreeTask {
public:
    bool WantsToInterrupt(bool parentWatches) final;
    bool CanInterrupt() const final { return true; }
};

} // namespace Corvel
