/*
 * Rebuilds the country's shape between levels or attempts, and fits the players to the new coast
 * afterwards. The two flags are shared by the whole program. One is up just while a rebuild for
 * the next level runs; the other is raised by a failed attempt and stays up until the reconcile
 * call takes it down. That call first cuts zones, which may kill bots, then brings in the
 * survivors.
 */
#include "gameplay/bots/tuning/arena/DtsCountryShapeRebuildApplier.h"

#include "core/services/ServiceController.h"
#include "engine/math/Random.h"
#include "engine/runtime/UntilShutdown.h"
#include "gameplay/arena/train/IEnemyTrain.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "meta/world/CountryShapesController.h"
#include "utils/ScopeExit.h"

namespace Corvel::DtsCountryShapeRebuildApplier {
namespace {

constexpr float MinBotZonePercent = 0.5f;

struct RebuildFlags {
    bool IsRebuilding = false;
    bool IsReconcilePending = false;
};

RebuildFlags& Flags() {
    return Engine::UntilShutdown<RebuildFlags>();
}

bool HasZone(const Handle<Player>& player) {
    return player && !player->IsDead() && player->PlayerZone() && !player->PlayerZone()->IsDestroyed();
}

void CutZoneToArena(Player& player, const PlaygroundView& arena) {
    Zone& zone = *player.PlayerZone();
    // A copy, so that clipping leaves the zone's own points alone for the land test below.
    std::vector<Vector2> points = zone.ZonePoints();
    zone.ClipZonePointsToPlayground(points);
    const bool isOnLand =
        std::ranges::any_of(zone.ZonePoints(), [&](Vector2 point) { return arena.IsPositionInside(point); });
    if (isOnLand && points.size() >= 3) {
        zone.GenerateZoneMesh(points, /*checkOverflow=*/false);
    }
    // Measured after the new mesh is made, so the cut itself can bring a bot under the limit. A
    // player who is not a bot is not killed here, even with no land left.
    if (player.IsAI() && (!isOnLand || arena.GetPercentUnclamped(zone.MeshArea()) < MinBotZonePercent)) {
        player.Die(
            {.PlayDestroyFx = false, .CountKill = false, .Reason = DeathReason::zone_cut, .IsTakingTerritory = false});
    }
}

void PullInsideMap(Player& player) {
    const std::vector<Vector2>& outline = player.PlayerZone()->ZonePoints();
    if (outline.size() < 3 || player.IsPumping()) {
        return;
    }
    const Handle<IEnemyTrain> train = player.IsAI() ? player.Train() : nullptr;
    if (train) {
        train->HideTrain();
    }
    // Trails go before the move, so none is left from the old place out at sea.
    player.ClearTrailPoints();
    player.ClearTrails();
    if (player.IsLocalPlayer()) {
        player.Owner().SetPosition2D(outline[Random::Range(0, static_cast<int>(outline.size()))]);
    } else if (player.GetGameplayAIController()) {
        player.GetGameplayAIController()->SetBackToZone();
    }
    if (train) {
        train->ShowTrain(/*revive=*/true);
    }
}

} // namespace

void RebuildOnCountryCompleteTransition() {
    Flags().IsRebuilding = true;
    // Lowers the flag on every way out, an exception included.
    const ScopeExit done([] { Flags().IsRebuilding = false; });
    CountryShapesController::ForceRebuild();
}

bool IsRebuildingOnCountryComplete() {
    return Flags().IsRebuilding;
}

void RebuildOnFailedAttempt() {
    // Both flags are raised before the rebuild, so that code running inside it can already see
    // them.
    PlaygroundView::SkipKillBotsAfterNextPlaygroundRegenerate = true;
    Flags().IsReconcilePending = true;
    CountryShapesController::ForceRebuild();
}

bool PendingReconcileAfterPerAttemptShrink() {
    return Flags().IsReconcilePending;
}

void ReconcileIfPending() {
    const auto arena = ServiceController::TryGet<PlaygroundView>();
    const auto roster = ServiceController::TryGet<ZoneManager>();
    // The exchange comes first, so the request is used up even when the arena or the roster is
    // missing, and a second call does nothing.
    if (!std::exchange(Flags().IsReconcilePending, false) || !arena || !roster || arena->Points().size() < 3) {
        return;
    }
    // Loops over a copy, because a death on the way could change the roster.
    for (const Handle<Player>& player : std::vector(roster->Players())) {
        if (HasZone(player)) {
            CutZoneToArena(*player, *arena);
        }
        // Asked again, since the cut may just have killed this bot.
        if (HasZone(player) && !arena->IsPositionInside(player->Position2D())) {
            PullInsideMap(*player);
        }
    }
}

} // namespace Corvel::DtsCountryShapeRebuildApplier
