/*
 * Finds where segments come nearest and where a moving circle first touches a point or a segment.
 * A sweep against a segment first checks for contact at the start, then takes the earliest hit
 * among the flat side and the two end points. The distances are right only if the sweep's
 * direction has unit length, as no function here normalizes it.
 */
#include "engine/math/Segment.h"

#include <cmath>

namespace Corvel {
namespace {

constexpr float DegenerateEpsilon = 1e-12f;
constexpr float ParallelEpsilon = 1e-9f;

std::optional<SweepImpact> SweepAgainstSide(const CircleSweep& sweep, Vector2 start, Vector2 end) {
    const Vector2 along = end - start;
    const float lengthSq = SqrMagnitude(along);
    if (lengthSq <= 0.f) {
        return std::nullopt;
    }
    // Dividing by the length makes `normal` a unit vector, so the dot products below are true
    // distances.
    const Vector2 normal = Perpendicular(along) / std::sqrt(lengthSq);
    const float approach = Dot(sweep.Direction, normal);
    // A circle moving parallel to the side can only meet an end first, and dividing by `approach`
    // would blow up.
    if (std::abs(approach) <= ParallelEpsilon) {
        return std::nullopt;
    }
    const float height = Dot(sweep.Origin - start, normal);
    // The centre stops one radius short of the line, on the side it started from. At height 5 with
    // radius 1 and approach -1, that is (1 - 5) / -1 = 4.
    const float distance = ((height >= 0.f ? sweep.Radius : -sweep.Radius) - height) / approach;
    const float fraction = Dot(along, sweep.Origin + sweep.Direction * distance - start) / lengthSq;
    // A fraction outside 0..1 touches the line beyond the segment, which leaves the hit to the end
    // points.
    if (distance < 0.f || distance > sweep.MaxDistance || fraction < 0.f || fraction > 1.f) {
        return std::nullopt;
    }
    return SweepImpact{distance, start + along * fraction};
}

} // namespace

NearestPoint NearestBetweenSegments(Vector2 firstStart, Vector2 firstEnd, Vector2 secondStart, Vector2 secondEnd) {
    const Vector2 first = firstEnd - firstStart;
    const Vector2 second = secondEnd - secondStart;
    const float firstLengthSq = SqrMagnitude(first);
    const float secondLengthSq = SqrMagnitude(second);
    if (firstLengthSq <= DegenerateEpsilon) {
        return NearestOnSegment(firstStart, secondStart, secondEnd);
    }

    const Vector2 between = firstStart - secondStart;
    const float offsetOnFirst = Dot(first, between);
    const float offsetOnSecond = Dot(second, between);
    const float alignment = Dot(first, second);
    const float denominator = firstLengthSq * secondLengthSq - alignment * alignment;
    // This is the nearest place on the first segment to the second's whole line. Parallel segments
    // have no single answer, so the start is taken.
    float onFirst = denominator > DegenerateEpsilon
                        ? Math::Clamp01((alignment * offsetOnSecond - offsetOnFirst * secondLengthSq) / denominator)
                        : 0.f;
    // A second segment with no length gets -1, which forces the branch below to project its point
    // onto the first.
    float onSecond =
        secondLengthSq > DegenerateEpsilon ? (alignment * onFirst + offsetOnSecond) / secondLengthSq : -1.f;
    if (onSecond < 0.f || onSecond > 1.f) {
        onSecond = Math::Clamp01(onSecond);
        // Moving `onSecond` to an end changes which place on the first is nearest, so that is
        // solved again.
        onFirst = Math::Clamp01((alignment * onSecond - offsetOnFirst) / firstLengthSq);
    }

    const Vector2 contact = secondStart + second * onSecond;
    const Vector2 gap = firstStart + first * onFirst - contact;
    return {contact, SqrMagnitude(gap)};
}

std::optional<SweepImpact> SweepAgainstPoint(const CircleSweep& sweep, Vector2 point) {
    const Vector2 toPoint = point - sweep.Origin;
    const float ahead = Dot(sweep.Direction, toPoint);
    // This is the radius squared less the squared distance from the point to the path, so a
    // negative value is a miss. A point 5 ahead and 3 aside with radius 5 gives 16, and a hit at 5
    // - 4 = 1.
    const float discriminant = ahead * ahead + sweep.Radius * sweep.Radius - SqrMagnitude(toPoint);
    if (discriminant < 0.f) {
        return std::nullopt;
    }
    const float distance = ahead - std::sqrt(discriminant);
    // The nearer root is negative when the point is behind or already inside the circle, so an
    // overlap at the start is no hit here.
    if (distance < 0.f || distance > sweep.MaxDistance) {
        return std::nullopt;
    }
    return SweepImpact{distance, point};
}

std::optional<SweepImpact> SweepAgainstSegment(const CircleSweep& sweep, Vector2 start, Vector2 end) {
    const NearestPoint atOrigin = NearestOnSegment(sweep.Origin, start, end);
    if (atOrigin.DistanceSq <= sweep.Radius * sweep.Radius) {
        return SweepImpact{0.f, atOrigin.Point};
    }
    std::optional<SweepImpact> first = SweepAgainstSide(sweep, start, end);
    for (const Vector2 cap : {start, end}) {
        const auto impact = SweepAgainstPoint(sweep, cap);
        if (impact && (!first || impact->Distance < first->Distance)) {
            first = impact;
        }
    }
    return first;
}

} // namespace Corvel
