#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace Corvel::Server {

/// The memory that password hashes work in, kept from one hash to the next. Each hash fills tens of MiB; taken from the
/// system for each and given back after it, that much memory is mapped, zeroed and unmapped several times a second
/// under a crowd of sign-ins, and every other thread of the server that asks the system for memory meanwhile (a quick
/// call's allocations, the database's) waits for it. Blocks of the usual size are kept, as many as hash at once, and
/// given back once no hash has used them for a while. Safe on any thread.
class HashMemory {
public:
    static constexpr std::chrono::milliseconds IdleRelease = std::chrono::minutes(1);

    /// `blockBytes` is the usual size; `keptBlocks` how many of them are kept, until none has been used for
    /// `idleRelease`.
    HashMemory(std::size_t blockBytes, int keptBlocks, std::chrono::milliseconds idleRelease = IdleRelease)
        : _blockBytes(blockBytes), _keptBlocks(keptBlocks), _idleRelease(idleRelease) {}
    HashMemory(const HashMemory&) = delete;
    HashMemory& operator=(const HashMemory&) = delete;

    /// A block of `bytes` for one hash, null when the system has no memory for it.
    std::uint8_t* Take(std::size_t bytes);
    /// Gives back what `Take` gave.
    void Give(std::uint8_t* block);
    /// The blocks kept for the next hashes.
    int Kept() const;

private:
    struct Block {
        std::unique_ptr<std::uint8_t[]> Memory;
        std::size_t Bytes = 0;
    };

    void ReleaseWhenIdle(std::stop_token stop);

    const std::size_t _blockBytes;
    const int _keptBlocks;
    const std::chrono::milliseconds _idleRelease;
    mutable std::mutex _mutex;
    std::condition_variable_any _used;
    std::vector<Block> _kept;
    /// The blocks that hashes hold now.
    std::vector<Block> _taken;
    std::chrono::steady_clock::time_point _usedAt;
    /// Last, so that it stops before the blocks go.
    std::jthread _releaser;
};

} // namespace Corvel::Server
