#pragma once

#include <nghttp2/nghttp2.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Corvel::Server::Http2 {

/// What one connection holds, in bytes, and the sum over all of them: the HTTP/2 library's state, allocated through
/// `Allocator`, and what the connection counts of its own.
class CountedMemory {
public:
    explicit CountedMemory(std::atomic<std::int64_t>& total);
    ~CountedMemory() { _total.fetch_sub(static_cast<std::int64_t>(_held), std::memory_order_relaxed); }
    CountedMemory(const CountedMemory&) = delete;
    CountedMemory& operator=(const CountedMemory&) = delete;

    void Add(std::size_t bytes) {
        _held += bytes;
        _total.fetch_add(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
    }
    void Remove(std::size_t bytes) {
        _held -= bytes;
        _total.fetch_sub(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
    }
    std::size_t Held() const { return _held; }

    /// The library's allocator for one session, counting into this.
    nghttp2_mem* Allocator() { return &_allocator; }

private:
    std::atomic<std::int64_t>& _total;
    std::size_t _held = 0;
    nghttp2_mem _allocator;
};

} // namespace Corvel::Server::Http2
