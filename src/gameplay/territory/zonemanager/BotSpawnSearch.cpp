#include "gameplay/territory/zonemanager/BotSpawnSearch.h"

#include "engine/math/Random.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"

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

std::optional<Vector2> RunPhase(ZoneManager& match, const PlaygroundView& arena, const SpawnPlayerModel& request,
                                float radius, const SearchPhase& phase) {
    const bool prefersEdges = request.UseDtsLifecycleSpawnSearch && !request.ForceSpawnPosition;
    for (int attempt = 0; attempt <= phase.Retries; ++attempt) {
        std::optional<Vector2> candidate;
        if (attempt == 0) {
            candidate = request.ForceSpawnPosition;
        } else if (prefersEdges) {
            candidate = TryGetEdgeBiasedCandidatePosition(arena, radius);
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
                                             const SpawnPlayerModel& request, float radius) {
    for (const SearchPhase& phase :
         std::span(Phases).first(request.UseDtsLifecycleSpawnSearch ? std::size(Phases) : 1)) {
        if (const auto position = RunPhase(match, arena, request, radius, phase)) {
            return Place{*position, phase.AllowZoneOverlap};
        }
    }
    return std::nullopt;
}

std::optional<Vector2> TryGetEdgeBiasedCandidatePosition(const PlaygroundView& arena, float radius) {
    const Rect area = arena.WallRect().Expanded(-radius);
    for (int i = 0; i < EdgeBiasedTries; ++i) {
        const float x = Random::Range(area.x, area.XMax());
        const Vector2 point{x, Random::Range(area.y, area.YMax())};
        // The cheapest test first.
        if (arena.IsPointNearPlaygroundBorder(point, MaxEdgeDistance * radius) &&
            arena.IsPositionInside(point, radius) && arena.IsCircleInside(point, MinEdgeDistance * radius)) {
            return point;
        }
    }
    return std::nullopt;
}

} // namespace Corvel::BotSpawnSearch
