#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <string_view>
#include <vector>

namespace Corvel {

struct GroundDecal {
    Vector2 Position{};
    /// In degrees.
    float Rotation = 0.f;
    Vector2 Size{};

    bool operator==(const GroundDecal&) const = default;
};

/// Strews decals over a rectangle, no two closer than a given distance.
struct DecalScatter {
    Vector2 DecalSize{1.f};
    float DesiredCoveragePercentage = 5.f;
    float MinDistance = 2.f;
    Vector2 ScaleWindow{0.8f, 1.2f};
    Vector2 RotationRange{0.f, 360.f};

    /// The same seed and rectangle give the same decals. A crowded rectangle gets fewer than were asked for.
    std::vector<GroundDecal> Scatter(const Rect& rect, std::string_view seed) const;
};

} // namespace Corvel
