#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Corvel {

/// A point of the integer plane on which polygons are clipped.
struct Point64 {
    std::int64_t X = 0;
    std::int64_t Y = 0;

    friend bool operator==(const Point64&, const Point64&) = default;
};

using Path64 = std::vector<Point64>;
using Paths64 = std::vector<Path64>;
using PathView64 = std::span<const Point64>;

/// The area of a closed path: positive when it runs counter-clockwise, negative for a hole.
double SignedArea64(PathView64 path);

} // namespace Corvel
