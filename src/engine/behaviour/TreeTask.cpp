#include "engine/behaviour/TreeTask.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>

namespace Corvel {
namespace {

/// Tasks are placed in blocks of this size, each on a boundary of its size, so that a task finds its block by its
/// address. A block goes back to the heap once it is no longer filled and its last task has gone.
constexpr std::size_t BlockSize = 4096;

struct alignas(64) TaskBlock {
    /// The tasks placed in it, and one more while it is being filled.
    std::atomic<std::uint32_t> Holders = 1;
};

constexpr std::size_t BlockRoom = BlockSize - sizeof(TaskBlock);

void Release(TaskBlock* block) {
    if (block->Holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~TaskBlock();
        std::free(block);
    }
}

TaskBlock* NewBlock(std::size_t size) {
    void* memory = std::aligned_alloc(BlockSize, (sizeof(TaskBlock) + size + BlockSize - 1) / BlockSize * BlockSize);
    if (!memory) {
        throw std::bad_alloc();
    }
    return new (memory) TaskBlock;
}

/// The block being filled on this thread, and where its free room begins.
struct Filling {
    TaskBlock* Block = nullptr;
    std::size_t Used = 0;

    ~Filling() {
        if (Block) {
            Release(Block);
        }
    }
};

thread_local Filling filling;

} // namespace

void* TreeTask::operator new(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    if (size > BlockRoom / 4 || align > alignof(TaskBlock)) {
        // A large task, or one aligned beyond a block's head, gets a block of its own, on a boundary within its first
        // block's size.
        const std::size_t offset = std::max(sizeof(TaskBlock), align);
        if (offset >= BlockSize) {
            throw std::bad_alloc();
        }
        TaskBlock* block = NewBlock(offset - sizeof(TaskBlock) + size);
        return reinterpret_cast<std::byte*>(block) + offset;
    }
    std::size_t at = (filling.Used + align - 1) / align * align;
    if (!filling.Block || at + size > BlockRoom) {
        TaskBlock* block = NewBlock(BlockRoom);
        if (filling.Block) {
            Release(filling.Block);
        }
        filling.Block = block;
        at = 0;
    }
    filling.Used = at + size;
    filling.Block->Holders.fetch_add(1, std::memory_order_relaxed);
    return reinterpret_cast<std::byte*>(filling.Block) + sizeof(TaskBlock) + at;
}

void TreeTask::operator delete(void* task) noexcept {
    if (task) {
        const auto address = reinterpret_cast<std::uintptr_t>(task);
        Release(reinterpret_cast<TaskBlock*>(address / BlockSize * BlockSize));
    }
}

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
