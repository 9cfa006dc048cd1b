#pragma once

#include "engine/math/Vector.h"

#include <vector>

namespace Corvel {

/// The pieces of a clip, one point list each. The lists come from a pool that all buffers share.
class NestedBuffer {
public:
    NestedBuffer() = default;
    /// Starts with lists 0 to `listCount` in place.
    NestedBuffer(int listCount, std::size_t listsCapacity);

    int Count() const { return static_cast<int>(Paths.size()); }
    /// List `index`, added along with any missing before it.
    std::vector<Vector2>& EnsureList(int index, std::size_t capacity);
    void Clear();

    std::vector<std::vector<Vector2>> Paths;
};

} // namespace Corvel
