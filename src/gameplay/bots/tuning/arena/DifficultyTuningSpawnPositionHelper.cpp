/*
 * Draws random points in a grid of three by three cells and keeps those that pass the caller's
 * tests. The static functions turn cells into rectangles and back, and search outwards from a
 * wanted cell. For bots, a drawn point must suit the bias and the distance to the player, and is
 * then nudged off earlier bots before it is remembered. Positions and zone boxes are separate
 * lists, each cleared by its own call.
 */
#include "gameplay/bots/tuning/arena/DifficultyTuningSpawnPositionHelper.h"

#include "engine/math/Random.h"

#include <algorithm>
#include <numeric>

namespace Corvel {
namespace {

using Helper = DifficultyTuningSpawnPositionHelper;

constexpr int Side = 3;
constexpr int MaxTriesPerCell = 30;
constexpr int MaxBiasRetries = 60;
constexpr int MaxNudgeAttempts = 5;
constexpr float CellMargin = 0.1f;
constexpr float MinBotDistanceFromPlayer = 7.f;
constexpr float MinDistanceBetweenBots = 7.f;
/// So that rounding does not make a nudged bot too near to the one that it was moved away from.
constexpr float DistanceTolerance = 0.001f;
/// Of the smaller box.
constexpr float MaxOverlapRatio = 0.3f;

bool IsCell(int gridIndex) {
    return gridIndex >= 1 && gridIndex <= Helper::CellCount;
}

/// Rows count from the top.
Vector2 ColumnAndRow(int cell) {
    // Cell 6 is column 2, row 1, both counted from 0.
    return Vector2Int((cell - 1) % Side, (cell - 1) / Side);
}

bool SuitsBias(int cell, int playerCell, int bias) {
    // The larger of the two offsets counts, so diagonal neighbours are near too. From cell 1 the
    // near cells are 1, 2, 4 and 5, while a far bias accepts every cell but 1.
    const Vector2 apart = glm::abs(ColumnAndRow(cell) - ColumnAndRow(playerCell));
    return IsCell(cell) && (bias == Helper::BiasFar ? cell != playerCell : std::max(apart.x, apart.y) <= 1.f);
}

Vector2 RandomPointIn(const Rect& cell) {
    // Leaves a tenth of the cell free at each side, so points keep off the cell's borders.
    const Vector2 share{Random::Range(CellMargin, 1.f - CellMargin), Random::Range(CellMargin, 1.f - CellMargin)};
    return cell.Min() + cell.Size() * share;
}

float AreaOf(const Rect& box) {
    return box.IsEmpty() ? 0.f : box.width * box.height;
}

} // namespace

Rect Helper::GetCellRect(const Rect& arenaRect, int gridIndex) {
    if (!IsCell(gridIndex)) {
        return arenaRect;
    }
    const Vector2 size = arenaRect.Size() / float{Side};
    const Vector2 place = ColumnAndRow(gridIndex);
    // World y grows upwards but rows count down, hence the flip: row 0 starts two cell heights
    // above the bottom edge.
    return Rect::FromMinSize(arenaRect.Min() + size * Vector2(place.x, Side - 1 - place.y), size);
}

int Helper::GetCellFromPosition(const Rect& arenaRect, Vector2 position) {
    // The right and top edges count as outside, whatever the rectangle's own test says of them.
    if (!arenaRect.Contains(position) || position.x == arenaRect.XMax() || position.y == arenaRect.YMax()) {
        return 0;
    }
    // The cast drops the fraction, and the cap catches a share that rounds up to 3. In a 30 by 30
    // arena from the origin, (25, 5) gives column 2 and 0 from the bottom, which is cell 9.
    const Vector2Int place =
        glm::min(Vector2Int((position - arenaRect.Min()) / arenaRect.Size() * float{Side}), Side - 1);
    return (Side - 1 - place.y) * Side + place.x + 1;
}

std::array<int, Helper::CellCount> Helper::GetFallbackOrder(int primaryCell) {
    const Vector2 origin = ColumnAndRow(std::clamp(primaryCell, 1, CellCount));
    std::array<int, CellCount> order;
    std::iota(order.begin(), order.end(), 1);
    // A stable sort keeps equally distant cells in number order: from cell 1 it gives 1, 2, 4, 5,
    // 3, 7, 6, 8, 9.
    std::ranges::stable_sort(order, {}, [origin](int cell) { return SqrDistance(ColumnAndRow(cell), origin); });
    return order;
}

std::optional<Vector2> Helper::GetSpawnPosition(const Rect& arenaRect, int gridIndex,
                                                const PositionTest& isValidPosition) {
    if (!IsCell(gridIndex) || arenaRect.IsEmpty()) {
        return std::nullopt;
    }
    for (const int cell : GetFallbackOrder(gridIndex)) {
        // With nine cells, the test can run up to 270 times before the search gives up.
        for (int i = 0; i < MaxTriesPerCell; ++i) {
            if (const Vector2 point = RandomPointIn(GetCellRect(arenaRect, cell)); isValidPosition(point)) {
                return point;
            }
        }
    }
    return std::nullopt;
}

std::optional<Vector2> Helper::GetBotSpawnPosition(const BotRequest& request) {
    if (request.Bias < BiasFar || !IsCell(request.PlayerCell)) {
        return std::nullopt;
    }
    for (int i = 0; i < MaxBiasRetries; ++i) {
        const std::optional<Vector2> drawn = request.GetValidPosition();
        if (!drawn || !SuitsBias(GetCellFromPosition(request.ArenaRect, *drawn), request.PlayerCell, request.Bias) ||
            (request.PlayerPosition && Distance(*drawn, *request.PlayerPosition) < MinBotDistanceFromPlayer)) {
            continue;
        }
        if (const std::optional<Vector2> position = NudgeAwayFromAssigned(*drawn, request.IsInsideMap)) {
            // Remembered at once, so the next bot of the batch is measured against it.
            return _assignedBotPositions.emplace_back(*position);
        }
    }
    return std::nullopt;
}

std::optional<Vector2> Helper::FindClosestOverlap(Vector2 position) const {
    const auto closest = std::ranges::min_element(_assignedBotPositions, {},
                                                  [position](Vector2 other) { return SqrDistance(other, position); });
    // Looking at the closest bot is enough: if that one is far enough away, so are the others.
    const bool overlaps = closest != _assignedBotPositions.end() &&
                          Distance(*closest, position) < MinDistanceBetweenBots - DistanceTolerance;
    return overlaps ? std::optional(*closest) : std::nullopt;
}

std::optional<Vector2> Helper::NudgeAwayFromAssigned(Vector2 position, const PositionTest& isInsideMap) const {
    const std::optional<Vector2> other = FindClosestOverlap(position);
    if (!other) {
        return position;
    }
    // The first try moves the bot straight away from its neighbour: at a distance of 3 it goes out
    // to 7 on the same line. Later tries go around the neighbour in random directions.
    Vector2 direction = Normalized(position - *other);
    for (int i = 0; i < MaxNudgeAttempts; ++i) {
        const Vector2 candidate = *other + direction * MinDistanceBetweenBots;
        if (isInsideMap(candidate) && !FindClosestOverlap(candidate)) {
            return candidate;
        }
        direction = Random::Stream().OnUnitCircle();
    }
    return std::nullopt;
}

bool Helper::IsZoneOverlapping(PointSpan zonePoints) const {
    const Rect box = Rect::Around(zonePoints);
    return std::ranges::any_of(_assignedBotBounds, [&box](const Rect& other) {
        // For boxes of 10 by 10 and 20 by 20 the limit is 30: sharing 5 by 5 passes, sharing 6 by
        // 6 overlaps.
        return AreaOf(box.Intersection(other)) > MaxOverlapRatio * std::min(AreaOf(box), AreaOf(other));
    });
}

} // namespace Corvel
