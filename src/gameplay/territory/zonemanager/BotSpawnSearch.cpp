#include "gameplay/territory/zonemanager/BotSpawnSearch.h"

#include "engine/math/Random.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"

#include <algorithm>
#include <cmath>

namespace Corvel::BotSpawnSearch {

namespace {

struct SearchPhase {
    float MinDistanceFromPlayer;
    int Retries;
    bool AllowZoneOverlap;
};

constexpr SearchPhase Phases[] = {{20.f, 15, false}, {12.f, 35, false}, {8.f, 45, false}, {6.f, 55, true}};

constexpr int EdgeBiasedTries = 24;
/// In radii of the zone.
constexpr float MinEdgeDistance = 0.4f;
constexpr float MaxEdgeDistance = 8.f;
/// The farthest that the test of room inside looks from the point: the corners of a square of the radius.
constexpr float InsideReach = 1.41422f;
/// A square of the coast map is two radii wide: small enough that most lie wholly far from the coast or wholly near it,
/// and few enough that most have been looked at before a crowded match's first minute is out.
constexpr float SquareSide = 2.f;
constexpr float HalfDiagonal = 0.70711f;

std::optional<Vector2> RunPhase(ZoneManager& match, const PlaygroundView& arena, const SpawnPlayerModel& request,
                                float radius, const SearchPhase& phase, CoastMap& coast) {
    const bool prefersEdges = request.UseDtsLifecycleSpawnSearch && !request.ForceSpawnPosition;
    for (int attempt = 0; attempt <= phase.Retries; ++attempt) {
        std::optional<Vector2> candidate;
        if (attempt == 0) {
            candidate = request.ForceSpawnPosition;
        } else if (prefersEdges) {
            candidate = TryGetEdgeBiasedCandidatePosition(arena, radius, coast);
        }
        // A point near the edge was drawn as far inside the arena as the zone needs.
        const bool isKnownInside = attempt > 0 && candidate;
        if (!candidate) {
            candidate = match.GetAvailablePosition(radius, /*safeZoneRadius=*/0.f, phase.MinDistanceFromPlayer);
        }
        if (!candidate) {
            continue;
        }
        const bool isValid = isKnownInside
                                 ? match.IsBotSpawnPlaceClear(*candidate, radius, /*safeZoneRadius=*/0.f,
                                                              phase.MinDistanceFromPlayer, phase.AllowZoneOverlap)
                                 : match.IsBotSpawnPositionValid(*candidate, radius, /*safeZoneRadius=*/0.f,
                                                                 phase.MinDistanceFromPlayer, phase.AllowZoneOverlap);
        if (isValid) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Place> ResolveBotSpawnPosition(ZoneManager& match, const PlaygroundView& arena,
                                             const SpawnPlayerModel& request, float radius, CoastMap& coast) {
    for (const SearchPhase& phase :
         std::span(Phases).first(request.UseDtsLifecycleSpawnSearch ? std::size(Phases) : 1)) {
        if (const auto position = RunPhase(match, arena, request, radius, phase, coast)) {
            return Place{*position, phase.AllowZoneOverlap};
        }
    }
    return std::nullopt;
}

std::optional<Vector2> TryGetEdgeBiasedCandidatePosition(const PlaygroundView& arena, float radius, CoastMap& coast) {
    const Rect area = arena.WallRect().Expanded(-radius);
    for (int i = 0; i < EdgeBiasedTries; ++i) {
        const float x = Random::Range(area.x, area.XMax());
        const Vector2 point{x, Random::Range(area.y, area.YMax())};
        if (coast.Accepts(arena, radius, point)) {
            return point;
        }
    }
    return std::nullopt;
}

bool IsCoastalStart(const PlaygroundView& arena, float radius, Vector2 point) {
    // The cheapest test first.
    return arena.IsPointNearPlaygroundBorder(point, MaxEdgeDistance * radius) &&
           arena.IsPositionInside(point, radius) && arena.IsCircleInside(point, MinEdgeDistance * radius);
}

bool CoastMap::Accepts(const PlaygroundView& arena, float radius, Vector2 point) {
    if (!(radius > 0.f)) {
        return IsCoastalStart(arena, radius, point);
    }
    if (_outline != arena.OutlineRevision() || _radius != radius) {
        Reset(arena, radius);
    }
    // A point drawn outside the squares, as from an area too thin to draw in, is asked about itself.
    if (!_area.Contains(point)) {
        return IsCoastalStart(arena, radius, point);
    }
    const auto cell = [this](float offset, int count) {
        return std::clamp(static_cast<int>(offset / _side), 0, count - 1);
    };
    const int column = cell(point.x - _area.x, _columns);
    const int row = cell(point.y - _area.y, _rows);
    Square& square = _squares[static_cast<std::size_t>(row * _columns + column)];
    if (square == Square::Unknown) {
        const Vector2 corner{_area.x + static_cast<float>(column) * _side, _area.y + static_cast<float>(row) * _side};
        square = Classify(arena, corner + Vector2(_side / 2.f));
    }
    switch (square) {
    case Square::Never:
        return false;
    case Square::Always:
        return true;
    case Square::IfNear:
        return arena.IsPointNearPlaygroundBorder(point, MaxEdgeDistance * radius);
    case Square::IfInside:
        return arena.IsPositionInside(point, radius) && arena.IsCircleInside(point, MinEdgeDistance * radius);
    default:
        return IsCoastalStart(arena, radius, point);
    }
}

void CoastMap::Reset(const PlaygroundView& arena, float radius) {
    _outline = arena.OutlineRevision();
    _radius = radius;
    _side = SquareSide * radius;
    const Rect drawn = arena.WallRect().Expanded(-radius);
    _area = {drawn.x, drawn.y, std::max(drawn.width, 0.f), std::max(drawn.height, 0.f)};
    const auto count = [this](float length) { return std::max(1, static_cast<int>(std::ceil(length / _side))); };
    _columns = count(_area.width);
    _rows = count(_area.height);
    _squares.assign(static_cast<std::size_t>(_columns * _rows), Square::Unknown);
}

CoastMap::Square CoastMap::Classify(const PlaygroundView& arena, Vector2 center) const {
    // Every point of the square lies within half its diagonal of the centre, and the margin keeps the rounding of the
    // distances worked out from either from mattering.
    const float reach = _side * HalfDiagonal;
    const float margin = 0.02f * _radius + 0.01f;
    const float near = MaxEdgeDistance * _radius;
    if (!arena.IsPointNearPlaygroundBorder(center, near + reach + margin)) {
        return Square::Never;
    }
    // Near enough to the coast for the tests of room inside to reach it, and so, as the square is small, near enough
    // to it for the first test everywhere.
    static_assert(InsideReach + 2.f * SquareSide * HalfDiagonal < MaxEdgeDistance);
    if (arena.IsPointNearPlaygroundBorder(center, InsideReach * _radius + reach + margin)) {
        return Square::IfInside;
    }
    // No part of the coast comes within the tests' reach of any point of the square, so all of them lie on the
    // centre's side of it, with room all around.
    if (!arena.IsPositionInside(center)) {
        return Square::Never;
    }
    return arena.IsPointNearPlaygroundBorder(center, near - reach - margin) ? Square::Always : Square::IfNear;
}

} // namespace Corvel::BotSpawnSearch
