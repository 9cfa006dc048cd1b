#pragma once

#include <cstddef>

namespace Corvel {

/// How many entries ahead a walk over objects asks for the memory that it will read of them. The walks of a crowded
/// frame find most of their objects evicted since the frame before; asking this far ahead overlaps each miss with the
/// work on the entries before it, and costs next to nothing where the objects are still at hand.
inline constexpr std::size_t PrefetchDistance = 4;

/// Asks for the cache line that holds `address`, to be read soon, without waiting for it. It changes nothing that a
/// program can read: an address that is null, or of memory no longer held, is harmless.
inline void Prefetch(const void* address) {
    __builtin_prefetch(address);
}

/// In a walk over `items` that is at `index`: hands the item `PrefetchDistance` ahead, if there is one, to `ask`, which
/// prefetches what the walk will read of it; at the first, also those before that, so that a short list is asked for
/// whole.
template <class Items, class Ask>
void PrefetchAhead(const Items& items, std::size_t index, Ask ask) {
    const std::size_t size = items.size();
    if (index == 0) {
        for (std::size_t ahead = 1; ahead < PrefetchDistance && ahead < size; ++ahead) {
            ask(items[ahead]);
        }
    }
    if (index + PrefetchDistance < size) {
        ask(items[index + PrefetchDistance]);
    }
}

} // namespace Corvel
