/*
 * Makes random trails for captures and measures the outlines that come of them. Walk leaves a
 * zone, bends by what Turn gives for the kind of loop, and heads home until it is inside the zone
 * again. Side shifts such a trail to one edge of its ribbon, and Perimeter and AreaOf supply the
 * allowance and the error for the checks. The random stream is passed in, so a seed repeats its
 * walks as long as the order of draws is kept.
 */
#pragma once

#include "gameplay/territory/geometry/TrailUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/geometry/ZoneUtils.h"
#include "support/Shapes.h"

/// Awkward trails out of a zone and back, and the measures by which their captures are judged.
namespace Corvel::RandomTrails {

using Shapes::Outline;

constexpr float StepLength = 0.7f;
constexpr float TrailRadius = 0.5f;
/// How far one simplification may move an outline.
constexpr float Tolerance = 0.025f;

// Count stays last: the kinds are cycled by the remainder of a division by it.
enum class LoopKind { Wide, SelfTouching, Sliver, BorderHugging, Count };

inline float Perimeter(const Outline& outline) {
    float length = 0.f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        length += Distance(outline[i], outline[(i + 1) % outline.size()]);
    }
    return length;
}

// Left unsimplified, since simplifying moves outlines and would blur the error being measured.
inline float AreaOf(const Outline& subject, const Outline& clip, ClipType type) {
    NestedBuffer pieces;
    VandorClipper::ClipAllNonAlloc(subject, clip, type, pieces, /*simplify=*/false);
    return ZoneUtils::GetNetSignedArea(pieces.Paths);
}

// Degrees for one step. A full cycle of SelfTouching is 9 straight steps and 16 of 24 degrees, 384
// in all, so the trail runs over itself. Sliver doubles back at step 12, which is why a walk goes
// at least 14 steps away.
inline float Turn(RandomStream& random, LoopKind kind, int step) {
    switch (kind) {
    case LoopKind::SelfTouching:
        return step % 25 > 8 ? 24.f : 0.f;
    case LoopKind::Sliver:
        return step == 12 ? 179.f : 0.f;
    case LoopKind::BorderHugging:
        return 0.5f;
    default:
        return random.Range(-8.f, 16.f);
    }
}

/// From the last point in the zone to the first one back in it; empty for a walk that never returns.
inline Outline Walk(RandomStream& random, const Outline& arena, const Outline& zone, LoopKind kind) {
    const Vector2 home = zone[random.Range(0, static_cast<int>(zone.size()))];
    const int stepsAway = kind == LoopKind::BorderHugging ? 90 : random.Range(14, 45);
    Vector2 heading = random.OnUnitCircle();
    // Starts 0.3 behind the chosen point, against the heading. At a corner or a thin part that may
    // lie outside the zone, and the walk is given up.
    Outline trail{home - heading * 0.3f};
    if (!PolygonContains(zone, trail[0])) {
        return {};
    }
    for (int step = 0; step < 300; ++step) {
        heading = step < stepsAway ? Rotated(heading, Turn(random, kind, step)) : Normalized(trail[0] - trail.back());
        Vector2 next = trail.back() + heading * StepLength;
        if (!PolygonContains(arena, next)) {
            next = NearestOnOutline(arena, next)->Point;
        }
        // A step pressed against the coast may hardly move. Dropping it keeps neighbouring points
        // apart, as Side needs a direction between them.
        if (Distance(next, trail.back()) > 0.05f) {
            trail.push_back(next);
        }
        if (PolygonContains(zone, next)) {
            return trail.size() > 3 ? trail : Outline();
        }
    }
    return {};
}

// The sign of the offset chooses the side. The first point has no segment before it and borrows
// the one after, so the trail needs two points.
inline Outline Side(const Outline& trail, float offset) {
    Outline side;
    for (std::size_t i = 0; i < trail.size(); ++i) {
        const Vector2 along = i == 0 ? trail[1] - trail[0] : trail[i] - trail[i - 1];
        side.push_back(trail[i] + Perpendicular(Normalized(along)) * offset);
    }
    TrailUtils::Extrapolate(side);
    return side;
}

} // namespace Corvel::RandomTrails
