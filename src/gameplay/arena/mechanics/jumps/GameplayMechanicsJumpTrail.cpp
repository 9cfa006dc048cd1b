/*
 * Collects the loops that an open trail forms with the player's own zone during a jump, and
 * captures them on landing. BeginJump notes on which side of the border the jump starts. Repeated
 * calls to RecordCompletedLoopContacts then compare each position with the one before, and
 * CloseRecordedLoops turns what they found into ground.
 */
#include "gameplay/arena/mechanics/jumps/GameplayMechanicsJumpTrail.h"

#include "gameplay/match/player/Player.h"
#include "gameplay/territory/geometry/TrailUtils.h"
#include "gameplay/territory/zones/Zone.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"

namespace Corvel {

void GameplayMechanicsJumpTrail::BeginJump(const Player& player) {
    _wasInOwnZone = player.IsInOwnZone();
    Clear();
}

void GameplayMechanicsJumpTrail::RecordCompletedLoopContacts(Player& player) {
    const bool wasInside = std::exchange(_wasInOwnZone, player.IsInOwnZone());
    // Only a step from outside to inside counts. A jump that starts in the own zone must leave it
    // and come back first.
    if (_wasInOwnZone && !wasInside && !player.Points().empty()) {
        _completedLoops.push_back(TakeOpenTrail(player));
    }
}

GameplayMechanicsJumpTrail::RecordedLoop GameplayMechanicsJumpTrail::TakeOpenTrail(Player& player) {
    // The exchange leaves the player without points, so its next trail starts afresh, and the
    // drawn trail is synced to that.
    RecordedLoop loop{std::exchange(player.EditPoints(), {}), std::exchange(player.EditReturnPoints(), {}),
                      player.IsAtEdge() || player.AtEdgeSinceLastLoop};
    player.SyncOpenTrailView();

    // The position that is shown trails the physics step, and may still lie outside.
    const Zone& zone = *player.PlayerZone();
    // Needs at least one point, which the caller has checked.
    const Vector2 last = loop.Points.back();
    // Adds the current position unless only the last point lies inside the zone. Its return point
    // lies one trail thickness to the right of the heading.
    if (zone.ContainsPointRaw(player.Position2D()) || !zone.ContainsPointRaw(last)) {
        const Vector2 right = -Perpendicular(Normalized(player.Position2D() - last));
        loop.Points.push_back(player.Position2D());
        loop.Returns.push_back(player.Position2D() + right * player.TrailThickness());
    }
    return loop;
}

void GameplayMechanicsJumpTrail::CloseRecordedLoops(Player& player) {
    // The list is emptied first, so a capture that leads to Clear cannot pull the loop away while
    // it is in use.
    for (RecordedLoop& loop : std::exchange(_completedLoops, {})) {
        if (player.CanFillUnfinishedZone()) {
            Close(player, loop);
        }
    }
}

void GameplayMechanicsJumpTrail::Close(Player& player, RecordedLoop& loop) {
    const float percentBefore = player.ZonePercent();
    // The offset is applied to a copy, since CloseLoop also takes the points as they were
    // recorded.
    std::vector<Vector2> leftEdge = loop.Points;
    TrailUtils::OffsetPoints(leftEdge, loop.Returns);
    if (player.PlayerZone()->CloseLoop(leftEdge, loop.Returns, loop.Points, player, loop.AtEdge)) {
        player.CutZones();
        player.NotifyZoneLoopClosed(/*isZoneExtended=*/true, percentBefore);
    }
}

void GameplayMechanicsJumpTrail::RefreshPresentation(Player& player) {
    const Handle<PlayerTrailView> trail = player.GetPlayerTrailView();
    if (player.IsDead() || !trail) {
        return;
    }
    // Covers a view that holds nothing although there is a line to draw, which takes two points.
    if (trail->PointCount() == 0 && player.Points().size() > 1) {
        player.SyncOpenTrailView();
    }
    if (const Handle<Zone> zone = player.PlayerZone()) {
        player.NewVfxView()->SetStencilRef(zone->StencilID);
    }
}

} // namespace Corvel
