#pragma once

#include "engine/math/Vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Corvel {

/// A shape as the signed distance from each texel to its edge: half way on the edge, brighter inside.
struct DistanceField {
    static constexpr float TexelsPerEm = 56.f;
    /// The distance, in texels, at which the value reaches black or white.
    static constexpr int Spread = 14;
    /// How much the value (0 to 1) changes over one em.
    static constexpr float ValuePerEm = TexelsPerEm / (2 * Spread);

    /// Measures exact distances to closed contours given in em, filled by the non-zero rule.
    static DistanceField Of(std::span<const std::vector<Vector2>> contours);

    /// The lower left corner, in texels from the shape's origin.
    int left = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
    /// Rows from the bottom.
    std::vector<std::uint8_t> texels;
};

} // namespace Corvel
