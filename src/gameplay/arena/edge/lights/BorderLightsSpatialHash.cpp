/*
 * Sorts point indices into square grid cells and answers nearest-point queries from the cells
 * around a position. Rebuild has to run before a query can find anything; a query tries the given
 * radius, then wider ones if allowed, and in the end compares every point. Rebuild and the queries
 * share one view of the positions, which the caller owns.
 */
#include "gameplay/arena/edge/lights/BorderLightsSpatialHash.h"

#include "qa/performance/ProfilerMarkerHelper.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float WiderProbes[] = {2.f, 4.f};

/// The nearest of the points offered within a radius; of two at one distance, the first offered.
struct ClosestIndex {
    std::optional<int> index;
    float distanceSq = 0.f;

    void Offer(int candidate, float candidateSq) {
        // Until a point is held, distanceSq is the squared radius, so a point exactly on the rim
        // still counts.
        if (index ? candidateSq < distanceSq : candidateSq <= distanceSq) {
            index = candidate;
            distanceSq = candidateSq;
        }
    }
};

} // namespace

void BorderLightsSpatialHash::Rebuild(PointSpan positions, float cellSize) {
    const auto scope = ProfilerMarkerHelper::Auto("BorderLights.Tube.RebuildHash");
    _cells.clear();
    _positions = {};
    // Leaves the grid empty, so every query finds nothing until the next rebuild.
    if (cellSize <= 0.f) {
        return;
    }
    _positions = positions;
    _invCellSize = 1.f / cellSize;
    for (int i = 0; i < std::ssize(positions); ++i) {
        _cells[CellOf(positions[i])].push_back(i);
    }
}

std::optional<int> BorderLightsSpatialHash::TryFindNearest(Vector2 position, float radius,
                                                           bool allowExpandedSearch) const {
    const auto scope = ProfilerMarkerHelper::Auto("BorderLights.Tube.Query");
    if (_positions.empty()) {
        return std::nullopt;
    }
    if (const auto found = Probe(position, radius); found || !allowExpandedSearch) {
        return found;
    }
    // A radius of 3 is tried as 3, 6 and 12 before the full scan.
    for (const float factor : WiderProbes) {
        if (const auto found = Probe(position, radius * factor)) {
            return found;
        }
    }
    return ScanAll(position);
}

BorderLightsSpatialHash::Cell BorderLightsSpatialHash::CellOf(Vector2 position) const {
    // Floored, not truncated, which would merge the cells on both sides of zero: with cells of 2,
    // x = -1 belongs to cell -1 and x = 1 to cell 0.
    return {Math::FloorToInt(position.x * _invCellSize), Math::FloorToInt(position.y * _invCellSize)};
}

std::optional<int> BorderLightsSpatialHash::Probe(Vector2 position, float radius) const {
    if (radius <= 0.f) {
        return std::nullopt;
    }
    ClosestIndex nearest{.distanceSq = radius * radius};
    // The cells cover the square around the circle; Offer turns away points in its corners.
    const auto [left, bottom] = CellOf(position - radius);
    const auto [right, top] = CellOf(position + radius);
    for (int y = bottom; y <= top; ++y) {
        for (int x = left; x <= right; ++x) {
            const auto cell = _cells.find({x, y});
            if (cell == _cells.end()) {
                continue;
            }
            for (const int index : cell->second) {
                nearest.Offer(index, SqrDistance(_positions[index], position));
            }
        }
    }
    return nearest.index;
}

int BorderLightsSpatialHash::ScanAll(Vector2 position) const {
    const auto distanceSq = [position](Vector2 point) { return SqrDistance(point, position); };
    return static_cast<int>(std::ranges::min_element(_positions, {}, distanceSq) - _positions.begin());
}

} // namespace Corvel
