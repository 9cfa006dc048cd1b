#include "gameplay/match/control/TunedSpawnPosition.h"

#include "core/services/ServiceController.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/bots/tuning/arena/DifficultyTuningSpawnPositionHelper.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/registry/GameplayZonesManager.h"

namespace Corvel {
namespace {

/// The opening bots were placed before the player, and may stand right beside its cell.
constexpr float BotClearance = 24.f;

bool IsClearOfBots(Vector2 point) {
    const auto isNear = [point](const Handle<Player>& bot) {
        return Distance(bot->Position2D(), point) < BotClearance;
    };
    return std::ranges::none_of(ServiceController::Get<ZoneManager>()->LivingBots(), isNear);
}

} // namespace

void ApplyDifficultyTuningSpawnPosition(SpawnPlayerModel& model) {
    using Helper = DifficultyTuningSpawnPositionHelper;

    const auto tuning = ServiceController::TryGet<DifficultyTuningSystemController>();
    const auto arena = ServiceController::TryGet<PlaygroundView>();
    if (!arena || !tuning || !tuning->IsActive() || !tuning->Resolved().IsSpawnPosActive ||
        tuning->Resolved().SpawnPos <= 0) {
        return;
    }

    const auto zones = ServiceController::TryGet<GameplayZonesManager>();
    const auto roster = ServiceController::TryGet<ZoneManager>();
    const float startRadius = FeatureManager::Configuration().Gameplay.Config().ZoneStartRadius;
    const auto trySearch = [&](float edgeOffset, bool mayBeInZone, bool mayBeNearBots, bool mayBeNearTrails) {
        model.ForceSpawnPosition =
            Helper::GetSpawnPosition(arena->WallRect(), tuning->Resolved().SpawnPos, [&](Vector2 point) {
                return arena->IsPositionInside(point, edgeOffset) &&
                       (mayBeInZone || !zones || !zones->IsPointInside(point)) &&
                       (mayBeNearBots || IsClearOfBots(point)) &&
                       (mayBeNearTrails || !roster || !roster->IsInReachOfOpenTrail(point, startRadius));
            });
        return model.ForceSpawnPosition.has_value();
    };
    // A rival's open trail would close on the new zone as it lands: such a place is only taken once it is cleared.
    if (trySearch(Helper::PlayerEdgeOffset, /*mayBeInZone=*/false, /*mayBeNearBots=*/false,
                  /*mayBeNearTrails=*/false) ||
        trySearch(Helper::PlayerEdgeOffset, /*mayBeInZone=*/false, /*mayBeNearBots=*/true, /*mayBeNearTrails=*/false) ||
        trySearch(0.f, /*mayBeInZone=*/false, /*mayBeNearBots=*/true, /*mayBeNearTrails=*/false)) {
        return;
    }
    if (!trySearch(Helper::PlayerEdgeOffset, /*mayBeInZone=*/false, /*mayBeNearBots=*/true, /*mayBeNearTrails=*/true) &&
        !trySearch(0.f, /*mayBeInZone=*/false, /*mayBeNearBots=*/true, /*mayBeNearTrails=*/true)) {
        trySearch(0.f, /*mayBeInZone=*/true, /*mayBeNearBots=*/true, /*mayBeNearTrails=*/true);
    }
    model.RequiresForcedSpawnSafetyClear = true;
}

} // namespace Corvel
