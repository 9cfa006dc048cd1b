/*
 * Hands the HTTP/2 library malloc-style functions that charge each block to one connection's
 * count. A block keeps its requested size in a prefix ahead of the pointer handed out, so freeing
 * and resizing count off exactly what was added. The library passes the CountedMemory back as the
 * last argument.
 */
#include "server/http2/CountedMemory.h"

#include <cstdlib>
#include <cstring>

namespace Corvel::Server::Http2 {
namespace {

/// Each block starts with its size, so that freeing it knows what to count off.
constexpr std::size_t Prefix = alignof(std::max_align_t);

void* Allocate(std::size_t size, void* counted) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + Prefix));
    if (block == nullptr) {
        return nullptr;
    }
    std::memcpy(block, &size, sizeof(size));
    // The prefix is counted too: were it 16 bytes, a request for 100 would add 116.
    static_cast<CountedMemory*>(counted)->Add(size + Prefix);
    return block + Prefix;
}

void Free(void* pointer, void* counted) {
    if (pointer == nullptr) {
        return;
    }
    auto* block = static_cast<unsigned char*>(pointer) - Prefix;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof(size));
    static_cast<CountedMemory*>(counted)->Remove(size + Prefix);
    std::free(block);
}

void* AllocateZeroed(std::size_t count, std::size_t size, void* counted) {
    // Otherwise the product could wrap and give a block smaller than asked for.
    if (size != 0 && count > SIZE_MAX / size) {
        return nullptr;
    }
    void* pointer = Allocate(count * size, counted);
    if (pointer != nullptr) {
        std::memset(pointer, 0, count * size);
    }
    return pointer;
}

void* Reallocate(void* pointer, std::size_t size, void* counted) {
    if (pointer == nullptr) {
        return Allocate(size, counted);
    }
    auto* block = static_cast<unsigned char*>(pointer) - Prefix;
    std::size_t old = 0;
    std::memcpy(&old, block, sizeof(old));
    // On failure the old block stays valid, so its size and the count change only after this
    // succeeds.
    auto* moved = static_cast<unsigned char*>(std::realloc(block, size + Prefix));
    if (moved == nullptr) {
        return nullptr;
    }
    std::memcpy(moved, &size, sizeof(size));
    auto& memory = *static_cast<CountedMemory*>(counted);
    memory.Remove(old + Prefix);
    memory.Add(size + Prefix);
    return moved + Prefix;
}

} // namespace

// The allocator carries this object's address, so the object must outlive the sessions that
// allocate through it.
CountedMemory::CountedMemory(std::atomic<std::int64_t>& total)
    : _total(total), _allocator{this, Allocate, Free, AllocateZeroed, Reallocate} {}

} // namespace Corvel::Server::Http2
