/*
 * Answers whether a point, the points around it or a circle lies in the arena, and draws random
 * places. The inside and border tests share the outline index `_border`, while most draws start
 * from the bounds `_wallRect`, so an arena must have been generated first. The searches draw from
 * a rectangle and keep the first point that passes the inside test; callers must handle the empty
 * result they give when their tries run out.
 */
#include "gameplay/territory/arena/PlaygroundView.h"

#include "engine/math/Random.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "qa/autorun/AutoRunSeed.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr int TriesInArena = 100;
constexpr int TriesAroundTarget = 50;
// Steps to be multiplied by an offset. With an offset of 2 a corner lies about 2.83 from the
// centre, a side point exactly 2.
constexpr Vector2 Corners[] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr Vector2 Sides[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

template <class Test>
bool AllAround(Vector2 center, float offset, std::span<const Vector2> directions, Test test) {
    return std::ranges::all_of(directions, [&](Vector2 direction) { return test(center + direction * offset); });
}

// Draws until a point passes. An empty result doesn't prove that no place exists: if 2% of the
// rectangle passes, 100 even draws still all miss about 13 times in 100.
template <class Test>
std::optional<Vector2> FindRandomPoint(const Rect& area, int tries, Test test) {
    for (int i = 0; i < tries; ++i) {
        const float x = Random::Range(area.x, area.XMax());
        const Vector2 point{x, Random::Range(area.y, area.YMax())};
        if (test(point)) {
            return point;
        }
    }
    return std::nullopt;
}

} // namespace

bool PlaygroundView::IsPositionInside(Vector2 position, float edgeOffset) const {
    const auto isInside = [this](Vector2 point) { return _border.Encloses(point); };
    if (!isInside(position)) {
        return false;
    }
    if (edgeOffset <= 0.f) {
        return true;
    }
    // Where no link of the outline reaches into a square a half again as wide as the offset, the eight points inside
    // that square lie on the centre's side of it: one look at the index's boxes answers for eight rays. The margin
    // keeps the rounding of the points' sums from mattering.
    constexpr float ClearSquare = 1.5f;
    const auto any = [](const OutlineIndex::Link&) { return true; };
    // With an offset of 2 the square reaches 3 each way, while the tested points lie at most 2
    // away on either axis. A link near the square settles nothing by itself; it only means that
    // the points have to be tested one by one.
    return !_border.AnyNear(Extent{position, position}.Grown(edgeOffset * ClearSquare), any) ||
           (AllAround(position, edgeOffset, Corners, isInside) && AllAround(position, edgeOffset, Sides, isInside));
}

// Cheaper than `IsPositionInside`, as it has neither the look at the index's boxes nor the side
// points. A notch of the outline that reaches in between two corners goes unnoticed.
bool PlaygroundView::IsPositionValidFast(Vector2 position, float edgeOffset) const {
    const auto isInside = [this](Vector2 point) { return _border.Encloses(point); };
    return isInside(position) && (edgeOffset <= 0.f || AllAround(position, edgeOffset, Corners, isInside));
}

bool PlaygroundView::IsCircleInside(Vector2 center, float radius) const {
    // The centre has to be tested too, because a circle far outside has no border near it either.
    // The search is strict, so a circle of radius 2 whose centre is exactly 2 from the outline
    // still counts as inside.
    return IsPositionInside(center) && (radius <= 0.f || !GetClosestPointNearPlaygroundBorder(center, radius));
}

bool PlaygroundView::IsPositionAvailable(Vector2 position, float edgeOffset, float zoneOffset,
                                         bool canBeOccupied) const {
    // `IsPositionInside` ignores offsets that aren't positive, so the absolute value makes -2
    // demand the same margin as 2. The zones are looked up only for a point that has passed the
    // arena test.
    return IsPositionInside(position, std::abs(edgeOffset)) && (canBeOccupied || IsClearOfZones(position, zoneOffset));
}

bool PlaygroundView::IsClearOfZones(Vector2 position, float zoneOffset) {
    const auto isFree = [](Vector2 point) { return !ZoneManager::IsPositionOccupied(point); };
    return isFree(position) && AllAround(position, zoneOffset, Corners, isFree);
}

bool PlaygroundView::IsPointNearPlaygroundBorder(Vector2 point, float maxDistance) const {
    return _border.AnyNear(Extent{point, point}.Grown(maxDistance), [&](const OutlineIndex::Link& link) {
        // The links come from a square around the point, whose corners are farther away than
        // `maxDistance`, so the true distance is checked as well. A link at exactly that distance
        // counts as near here, unlike in `GetClosestPointNearPlaygroundBorder`.
        return NearestOnSegment(point, link.Start, link.End).DistanceSq <= maxDistance * maxDistance;
    });
}

std::optional<NearestPoint> PlaygroundView::GetClosestPointNearPlaygroundBorder(Vector2 point,
                                                                                float maxDistance) const {
    std::optional<NearestPoint> best;
    _border.ForEachNear(Extent{point, point}.Grown(maxDistance), [&](const OutlineIndex::Link& link) {
        const NearestPoint nearest = NearestOnSegment(point, link.Start, link.End);
        // The limit starts at `maxDistance` and tightens with each better link. Of links equally
        // near, the first one visited stays.
        if (nearest.DistanceSq < (best ? best->DistanceSq : maxDistance * maxDistance)) {
            best = nearest;
        }
    });
    return best;
}

std::optional<Vector2> PlaygroundView::GetAvailablePosition(float radius) const {
    return GetAvailablePointInPlaygroundWithRate(1.f, radius);
}

std::optional<Vector2> PlaygroundView::GetAvailablePointInPlaygroundWithRate(float rate, float radius) const {
    // Scaling is about the origin, not the middle of the bounds: at a rate of 0.5, sides at -10
    // and 30 become -5 and 15. `radius` narrows only this rectangle; the outline test below is for
    // the point alone.
    const Rect area = Rect::FromMinMax(_wallRect.Min() * rate, _wallRect.Max() * rate).Expanded(-radius);
    return FindRandomPoint(area, TriesInArena, [this](Vector2 point) { return IsPositionInside(point); });
}

std::optional<Vector2> PlaygroundView::GetAvailablePositionAroundTarget(const Rect& rect, const Rect& excludeInnerRect,
                                                                        float edgeOffset) const {
    return FindRandomPoint(rect, TriesAroundTarget, [&](Vector2 point) {
        // Half open, so that rectangles that meet share no edge.
        const bool isExcluded = point.x >= excludeInnerRect.x && point.x < excludeInnerRect.XMax() &&
                                point.y >= excludeInnerRect.y && point.y < excludeInnerRect.YMax();
        return !isExcluded && IsPositionInside(point, edgeOffset);
    });
}

Vector2 PlaygroundView::DrawSpawnPoint() {
    const auto draw = [this](float min, float max) {
        return _autoRunSeed ? _autoRunSeed->NextFloat(min, max) : Random::Range(min, max);
    };
    // x is drawn before y in its own statement. Swapping the two would give other spawn points for
    // the same seed.
    const float x = draw(_wallRect.x, _wallRect.XMax());
    return {x, draw(_wallRect.y, _wallRect.YMax())};
}

} // namespace Corvel
