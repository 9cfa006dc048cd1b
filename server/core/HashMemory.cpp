/*
 * Lends out blocks of bytes and keeps some returned ones of the usual size for reuse. A block
 * moves between _taken and _kept under _mutex, and a background thread frees the kept ones after a
 * spell without Take or Give.
 */
#include "server/core/HashMemory.h"

#include <algorithm>
#include <new>

namespace Corvel::Server {

std::uint8_t* HashMemory::Take(std::size_t bytes) {
    const std::lock_guard lock(_mutex);
    _usedAt = std::chrono::steady_clock::now();
    Block block;
    if (bytes == _blockBytes && !_kept.empty()) {
        block = std::move(_kept.back());
        _kept.pop_back();
    } else {
        // Its pages are the system's to fill on first use: once for as long as it is kept.
        block = {std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[bytes]), bytes};
        if (!block.Memory) {
            return nullptr;
        }
    }
    return _taken.emplace_back(std::move(block)).Memory.get();
}

void HashMemory::Give(std::uint8_t* memory) {
    // Freed, if it is not kept, once the lock is free.
    Block given;
    {
        const std::lock_guard lock(_mutex);
        _usedAt = std::chrono::steady_clock::now();
        // A pointer that is not on loan, null included, is ignored.
        const auto found =
            std::ranges::find_if(_taken, [&](const Block& taken) { return taken.Memory.get() == memory; });
        if (found == _taken.end()) {
            return;
        }
        given = std::move(*found);
        _taken.erase(found);
        if (given.Bytes == _blockBytes && std::ssize(_kept) < _keptBlocks) {
            _kept.push_back(std::move(given));
            // The thread starts with the first block kept, and waits for the lock held here.
            if (!_releaser.joinable()) {
                _releaser = std::jthread([this](std::stop_token stop) { ReleaseWhenIdle(std::move(stop)); });
            }
        }
    }
    _used.notify_all();
}

int HashMemory::Kept() const {
    const std::lock_guard lock(_mutex);
    return static_cast<int>(_kept.size());
}

void HashMemory::ReleaseWhenIdle(std::stop_token stop) {
    std::unique_lock lock(_mutex);
    while (!stop.stop_requested()) {
        if (_kept.empty()) {
            _used.wait(lock, stop, [this] { return !_kept.empty(); });
            continue;
        }
        const auto releaseAt = _usedAt + _idleRelease;
        if (std::chrono::steady_clock::now() < releaseAt) {
            // The predicate stays false, so only the deadline or a stop ends this wait. If the
            // idle time were 10 s and a use came at 4 s, the loop would wake at 10 s and wait
            // again until 14 s.
            _used.wait_until(lock, stop, releaseAt, [] { return false; });
            continue;
        }
        // Moved out first, so that freeing the memory does not hold up Take and Give.
        auto released = std::move(_kept);
        _kept.clear();
        lock.unlock();
        released.clear();
        lock.lock();
    }
}

} // namespace Corvel::Server
