/*
 * Builds a colour gradient that highlights the stretch of a trail around a hit and blends into the
 * base colour on both sides. The hit is projected onto the trail, and the distances around it
 * become shares of the total length.
 */
#include "gameplay/match/feedback/TrailHighlight.h"

#include "engine/math/Segment.h"

namespace Corvel::TrailHighlight {
namespace {

constexpr float FeatherMidBlend = 0.6f;

/// How far along the trail its nearest point to `point` lies.
float DistanceAlong(PointSpan trail, Vector2 point) {
    float nearestSq = Math::Infinity;
    float found = 0.f;
    float travelled = 0.f;
    for (std::size_t i = 1; i < trail.size(); ++i) {
        const NearestPoint nearest = NearestOnSegment(point, trail[i - 1], trail[i]);
        // On a tie the earlier stretch wins.
        if (nearest.DistanceSq < nearestSq) {
            nearestSq = nearest.DistanceSq;
            found = travelled + Distance(trail[i - 1], nearest.Point);
        }
        travelled += Distance(trail[i - 1], trail[i]);
    }
    return found;
}

} // namespace

std::optional<Gradient> SegmentGradient(PointSpan trail, Vector2 hit, float core, float feather, Color base,
                                        Color highlight) {
    const float total = PolylineLength(trail);
    if (total <= 0.f) {
        return std::nullopt;
    }
    const PointSpan behindHead = trail.first(trail.size() - 1);
    const float center = DistanceAlong(behindHead, hit);
    // Shifts the marks back so that the blend ends by the last point but one. With 20 units in
    // total, 19 up to that point, a hit at 19, core 0.35 and feather 5, the end is cut to 20, the
    // overshoot is 1 and the last mark is 0.95.
    const float overshoot = std::max(0.f, std::min(center + core + feather, total) - PolylineLength(behindHead));
    const auto mark = [&](float offset) {
        return std::max(0.f, Math::Clamp(center + offset, 0.f, total) - overshoot) / total;
    };
    const float featherStart = mark(-core - feather);
    const float coreStart = mark(-core);
    const float coreEnd = mark(core);
    const float featherEnd = mark(core + feather);
    // A hit at the very start clamps both opening marks to 0, which leaves no room to blend.
    if (featherStart >= coreStart || coreEnd >= featherEnd) {
        return std::nullopt;
    }
    const Color between = Lerp(base, highlight, FeatherMidBlend);
    return Gradient{{featherStart, base}, {(featherStart + coreStart) / 2.f, between}, {coreStart, highlight},
                    {coreEnd, highlight}, {(coreEnd + featherEnd) / 2.f, between},     {featherEnd, base}};
}

} // namespace Corvel::TrailHighlight
