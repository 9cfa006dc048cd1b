#include "gameplay/territory/geometry/zone/ArenaClip.h"

#include "engine/math/OutlineIndex.h"
#include "gameplay/territory/geometry/VandorClipper.h"

#include <algorithm>
#include <array>

namespace Corvel::ZoneUtils {
namespace {

/// Farther from the arena's edges than the clipper's rounding of either outline.
constexpr float ArenaMargin = 0.01f;
/// The box lies this far outside the outline, so that none of its edges comes near the outline's.
constexpr float BoxMargin = 1.f;

/// The arena's edges, kept from one clip to the next for as long as the arena stays the same.
const OutlineIndex& EdgesOf(PointSpan arena) {
    thread_local std::vector<Vector2> points;
    thread_local OutlineIndex edges;
    if (!std::ranges::equal(arena, points)) {
        points.assign(arena.begin(), arena.end());
        edges.Clear();
        edges.Add(arena, /*closed=*/true);
    }
    return edges;
}

/// What the outline is clipped by: the arena, or a box round the outline where that lies well inside the arena.
PointSpan ClipFor(PointSpan outline, PointSpan arena, std::array<Vector2, 4>& box) {
    if (arena.size() < 3 || !EdgesOf(arena).HoldsFarInside(outline, ArenaMargin)) {
        return arena;
    }
    const Extent bounds = Extent::Of(outline).Grown(BoxMargin);
    box = {bounds.Min, Vector2{bounds.Max.x, bounds.Min.y}, bounds.Max, Vector2{bounds.Min.x, bounds.Max.y}};
    return box;
}

} // namespace

void ClipToArena(PointSpan outline, PointSpan arena, NestedBuffer& pieces) {
    std::array<Vector2, 4> box;
    VandorClipper::ClipAllNonAlloc(outline, ClipFor(outline, arena, box), ClipType::Intersection, pieces);
}

int ClipToArena(PointSpan outline, PointSpan arena, std::vector<Vector2>& result) {
    std::array<Vector2, 4> box;
    return VandorClipper::IntersectionNonAlloc(outline, ClipFor(outline, arena, box), result, ReturnType::LargestArea);
}

} // namespace Corvel::ZoneUtils
