#pragma once

#include <cstdint>

namespace Corvel {

enum class ClipType : std::uint8_t { Intersection = 1, Union = 2, Difference = 3 };

enum class FillRule : std::uint8_t { EvenOdd, NonZero, Positive, Negative };

/// How an offset outline turns a convex corner.
enum class JoinType : std::uint8_t { Square, Bevel, Round, Miter };

/// What an offset path is: a filled polygon, a closed line, or an open line with the named caps.
enum class EndType : std::uint8_t { Polygon, Joined, Butt, Square, Round };

/// Which piece of a result a single-path operation delivers.
enum class ReturnType : std::uint8_t { First, LongestPath, LargestArea };

} // namespace Corvel
