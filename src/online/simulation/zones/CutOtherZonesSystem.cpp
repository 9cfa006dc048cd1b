/*
 * Cuts a grown zone's outline out of the live zones of others whose bounds meet the growth. What
 * is left of a victim is parted at the arena wall and passed on as a ZoneCut. Under team rules a
 * team's zone goes to TeamZoneCut; otherwise one piece stays the owner's zone and the rest are
 * announced as cut off, or the owner is hit when no piece will do.
 */
#include "online/simulation/zones/CutOtherZonesSystem.h"

#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/simulation/teams/TeamZoneCut.h"
#include "online/simulation/zones/ZoneContact.h"

namespace Corvel::Simulation {
namespace {

using namespace EntityHelpers;
using LockstepClipper::Points64ToFixedVector2;

// A hole is wound against the outer paths, so it passes the size test once its points are
// reversed. It arises where the cutter lies wholly inside the victim.
bool HasDroppedHole(const Paths64& pieces) {
    const auto isHole = [](const Path64& piece) {
        return LockstepClipper::IsSignificant(Path64(piece.rbegin(), piece.rend()));
    };
    return std::ranges::any_of(pieces, isHole);
}

/// The piece that the owner stands on, else the one nearest to where its trail starts.
std::optional<std::size_t> SelectSurvivingZonePiece(const Frame& frame, Entity owner, const Paths64& pieces) {
    const FixedVector2 position = PositionOf(frame, owner);
    const PointSpan trail = frame.TrailsGrid().GetPoints(TrailOf(frame, owner));
    const FixedVector2 anchor = IsDrawing(frame, owner) && !trail.empty() ? trail.front() : position;
    std::optional<std::size_t> nearest;
    Fixed nearestDistance = Fixed::MaxValue();
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const PointList points =
            LockstepClipper::IsSignificant(pieces[index]) ? Points64ToFixedVector2(pieces[index]) : PointList();
        // Standing on a piece settles the choice at once, even when an earlier piece lay nearer to
        // the anchor.
        if (ZoneUtils::ContainsPoint(points, position)) {
            return index;
        }
        if (const Fixed distance = ZoneUtils::NearestPointDistanceSquared(points, anchor); distance < nearestDistance) {
            nearestDistance = distance;
            nearest = index;
        }
    }
    return nearest;
}

void KeepOnePiece(Frame& frame, const ZoneCut& cut) {
    const Entity owner = OwnerOf(frame, cut.VictimZone);
    const auto survivor = SelectSurvivingZonePiece(frame, owner, cut.Pieces);
    // The hit replaces the cut: no outline is stored and no chunk is announced here.
    if (!survivor || !ZoneUtils::IsTrailAndZoneCorrect(frame, owner, Points64ToFixedVector2(cut.Pieces[*survivor]))) {
        cut.Hit(frame, owner);
        return;
    }
    // With its area, since a steal or a spawn cuts after the frame's areas were measured.
    ZoneUtils::SetZonePointsAndArea(frame, cut.VictimZone, cut.ChangeTo(cut.Pieces[*survivor]));
    for (std::size_t index = 0; index < cut.Pieces.size(); ++index) {
        if (index != survivor) {
            cut.EmitChunkCut(frame, cut.Pieces[index]);
        }
    }
}

void Apply(Frame& frame, const ZoneCut& cut) {
    if (HasDroppedHole(cut.Pieces)) {
        SimulationLog::Warning(
            "[ZoneCut] Tick {}: zone {} is enclosed by victim zone {}; hole dropped, zones now overlap.",
            frame.Number(), cut.CutterZone, cut.VictimZone);
    }
    if (TeamUtils::UsesTeamRules(frame) && TeamUtils::TryGetZoneTeam(frame, cut.VictimZone)) {
        TeamZoneCut::Apply(frame, cut);
    } else {
        KeepOnePiece(frame, cut);
    }
}

} // namespace

void CutOtherZonesSystem::OnZoneGrown(Frame& frame, Entity zone, Entity capturer, FixedBounds2 growth) {
    const auto team = TeamUtils::TryGetZoneTeam(frame, zone);
    const PointList outline = frame.ZonesGrid().CopyPoints(zone);
    const Path64 cutter = LockstepClipper::FixedVector2ToPoints64(outline);
    const FixedVector2 origin = PositionOf(frame, frame.Has<Transform2D>(capturer) ? capturer : OwnerOf(frame, zone));

    // Collected first, since a cut can hit players and so change which entities match during the
    // loop.
    for (const Entity victim : frame.Filter<PlayerEntityLink, Zone>().Collect()) {
        // The test of team itself matters: without it, two zones that have no team would compare
        // equal and count as friends.
        const bool isFriendly = victim == zone || (team && TeamUtils::TryGetZoneTeam(frame, victim) == team);
        if (isFriendly || !IsLive(frame, victim) || !frame.Get<Zone>(victim).Bounds.Intersects(growth)) {
            continue;
        }
        if (auto pieces = LockstepClipper::DifferenceAll(frame.ZonesGrid().GetPoints(victim), cutter)) {
            // Done before a survivor is chosen, so that parts joined only by ground beyond the
            // wall count as separate pieces.
            ZoneUtils::SplitPiecesAtArenaWall(*pieces, frame.Arena());
            Apply(frame, {zone, capturer, outline, origin, victim, std::move(*pieces)});
        }
    }
}

} // namespace Corvel::Simulation
