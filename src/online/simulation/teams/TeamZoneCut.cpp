/*
 * Applies one cut to a zone that teammates share. The significant pieces become chunks; small ones
 * that no living owner is connected to are reported as cut off and dropped. The first chunk left
 * stays in the victim zone and each further one becomes a new zone, with owners matched to chunks
 * by index, so the chunk list must not change once owners are assigned. Trail anchors are stamped
 * before the outline changes, and hits come last because they are judged against the new ground.
 * With no significant piece at all, the whole zone is consumed instead.
 */
#include "online/simulation/teams/TeamZoneCut.h"

#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/simulation/trails/TrailsUtils.h"
#include "online/simulation/zones/ZoneContact.h"

namespace Corvel::Simulation::TeamZoneCut {
namespace {

using namespace EntityHelpers;
using TeamUtils::AnchorReconnectThreshold;

/// An anchor lies on the outline; this far back along the trail lies the ground that it left.
constexpr Fixed AnchorNudge = 0.1_fx;

// One piece in two forms: the path goes into zone changes and cut reports, the points serve the
// geometry tests.
struct Chunk {
    Path64 Path;
    PointList Points;
    bool IsKept = false;
};

// An owner with no chunk under it gets index 0, the part that stays in the victim zone. The index
// alone therefore doesn't prove that the player is on that chunk; StandsOnChunk tells the two
// cases apart.
struct ChunkAssignment {
    Entity Player;
    std::size_t ChunkIndex = 0;
    bool StandsOnChunk = false;
};

class TeamCut {
public:
    // The victim must belong to a team, since value() throws on an empty optional.
    TeamCut(Frame& frame, const ZoneCut& cut)
        : _frame(frame),
          _cut(cut),
          _victim(cut.VictimZone),
          _teamId(TeamUtils::TryGetZoneTeam(frame, _victim).value()) {}

    void Apply() {
        // Has to run first, because it tests anchors against the victim's outline as it was before
        // the cut.
        StampTrailAnchorCuts();
        for (const Path64& piece : _cut.Pieces) {
            if (LockstepClipper::IsSignificant(piece)) {
                _chunks.push_back({piece, LockstepClipper::Points64ToFixedVector2(piece)});
            }
        }
        // Pruning always keeps the largest chunk, so the list is empty afterwards only if no piece
        // was significant.
        PruneUnconnectedChunks();
        if (_chunks.empty()) {
            Consume();
            return;
        }
        // Chunk 0 reuses the victim entity, so its owners need no move and the loop below starts
        // at 1.
        ZoneUtils::SetZonePointsAndArea(_frame, _victim, _cut.ChangeTo(_chunks.front().Path));
        const std::vector<ChunkAssignment> assignments = AssignOwners();
        for (std::size_t index = 1; index < _chunks.size(); ++index) {
            SplitOff(index, assignments);
        }
        HitGroundless(assignments);
    }

private:
    // Goes through the whole team and not just the zone's owners, since a teammate's trail may
    // start from ground that it doesn't own.
    void StampTrailAnchorCuts() {
        for (const Entity player : _frame.Filter<PlayerTeam>()) {
            const auto anchor = TrailsUtils::TryGetAnchor(_frame, player);
            if (anchor && TeamUtils::TeamOf(_frame, player) == _teamId && TeamUtils::IsLiving(_frame, player) &&
                ZoneUtils::IsInsideOrNear(_frame.ZonesGrid().GetPoints(_victim), *anchor, AnchorReconnectThreshold)) {
                _frame.Set(player, TrailAnchorCut{_cut.Capturer, _cut.CutterZone, _frame.Number()});
            }
        }
    }

    /// Where a player is attached to the ground: under its trail's anchor, or else under itself.
    FixedVector2 CutAssignmentPosition(Entity player) const {
        const PointSpan trail = _frame.TrailsGrid().GetPoints(TrailOf(_frame, player));
        if (!IsDrawing(_frame, player) || trail.empty()) {
            return PositionOf(_frame, player);
        }
        // A trail that starts at (0, 0) and goes on to (1, 0) gives (-0.1, 0), just behind its
        // start. The anchor itself lies on the outline, where a containment test could go either
        // way.
        return trail.size() == 1 ? trail[0] : trail[0] + DirectionTo(trail[1], trail[0]) * AnchorNudge;
    }

    // Needs at least one chunk: with none, the result would be 0 and index nothing. On a tie the
    // earlier chunk wins.
    std::size_t NearestChunkIndex(FixedVector2 position) const {
        const auto distance = [&](const Chunk& chunk) {
            return ZoneUtils::DistanceSquaredToOutline(chunk.Points, position);
        };
        return static_cast<std::size_t>(std::ranges::min_element(_chunks, {}, distance) - _chunks.begin());
    }

    // A chunk that contains the position wins outright. Failing that, only a player who is drawing
    // may claim the nearest chunk, and only within the reconnect threshold of 0.5; one who isn't
    // drawing must really be inside.
    std::optional<std::size_t> ChunkUnder(Entity player) const {
        const FixedVector2 position = CutAssignmentPosition(player);
        for (std::size_t index = 0; index < _chunks.size(); ++index) {
            if (ZoneUtils::ContainsPoint(_chunks[index].Points, position)) {
                return index;
            }
        }
        const std::size_t nearest = NearestChunkIndex(position);
        const bool isAnchored = IsDrawing(_frame, player) &&
                                ZoneUtils::IsInsideOrNear(_chunks[nearest].Points, position, AnchorReconnectThreshold);
        return isAnchored ? std::optional(nearest) : std::nullopt;
    }

    // An owner whom no chunk holds, but who was last known inside the victim, still saves the
    // chunk nearest to it. This only preserves the ground; AssignOwners doesn't count that owner
    // as standing on it.
    void KeepChunkOf(Entity owner) {
        if (const auto under = ChunkUnder(owner)) {
            _chunks[*under].IsKept = true;
        } else if (_frame.Get<PlayerZoneInfo>(owner).InsideZone == _victim) {
            _chunks[NearestChunkIndex(CutAssignmentPosition(owner))].IsKept = true;
        }
    }

    void PruneUnconnectedChunks() {
        if (_chunks.empty()) {
            return;
        }
        for (const Entity owner : ZoneUtils::OwnersOf(_frame, _victim)) {
            if (TeamUtils::IsLiving(_frame, owner)) {
                KeepChunkOf(owner);
            }
        }
        const auto areaOf = [](const Chunk& chunk) { return ZoneUtils::CalculatePolygonArea(chunk.Points); };
        // The largest chunk is kept even if it is below the orphan limit and nobody is connected
        // to it, so a cut that leaves any chunk never wipes out the zone.
        std::ranges::max_element(_chunks, {}, areaOf)->IsKept = true;
        const Fixed orphanMinArea = ZoneUtils::GetZoneArea(_frame, _frame.Config().TeamBattleOrphanMinAreaPercent);
        for (Chunk& chunk : _chunks) {
            chunk.IsKept |= areaOf(chunk) >= orphanMinArea;
            if (!chunk.IsKept) {
                // Reported before the erase below, while the dropped chunk's path still exists.
                _cut.EmitChunkCut(_frame, chunk.Path);
            }
        }
        std::erase_if(_chunks, [](const Chunk& chunk) { return !chunk.IsKept; });
    }

    // Must run after pruning, since the erase shifts the indices. It also serves Consume, where
    // there are no chunks and each owner gets index 0 with StandsOnChunk false.
    std::vector<ChunkAssignment> AssignOwners() const {
        std::vector<ChunkAssignment> assignments;
        for (const Entity owner : ZoneUtils::OwnersOf(_frame, _victim)) {
            const auto under = _chunks.empty() ? std::nullopt : ChunkUnder(owner);
            assignments.push_back({owner, under.value_or(0), under.has_value()});
        }
        return assignments;
    }

    void SplitOff(std::size_t index, std::span<const ChunkAssignment> assignments) {
        const Chunk& chunk = _chunks[index];
        // The first owner assigned to the chunk gives the new zone its player link. A chunk that
        // nobody is assigned to takes over the victim's link.
        const auto first = std::ranges::find(assignments, index, &ChunkAssignment::ChunkIndex);
        const auto link =
            first == assignments.end() ? _frame.Get<PlayerEntityLink>(_victim) : LinkTo(_frame, first->Player);
        const Entity zone = ZoneUtils::CreateZone(_frame, link, _teamId, chunk.Points);
        ZoneChange change = _cut.ChangeTo(chunk.Path);
        change.IsIncreased = true;
        change.SignalsGrowth = false;
        // If the outline is refused, the new zone is marked destroyed and the chunk's owners are
        // not moved, so they still point to the victim.
        if (!ZoneUtils::SetZonePointsAndArea(_frame, zone, std::move(change))) {
            _frame.Set<Destroyed>(zone);
            return;
        }
        for (const ChunkAssignment& assignment : assignments) {
            if (assignment.ChunkIndex == index) {
                MoveOwner(assignment.Player, zone, chunk);
            }
        }
    }

    // Ownership changes in any case, but the trail is dropped only when the player's body is
    // inside the chunk. One who is out drawing keeps its trail and now belongs to the new zone.
    void MoveOwner(Entity player, Entity zone, const Chunk& chunk) {
        _frame.Get<PlayerOwnedEntities>(player).ZoneEntity = zone;
        if (ZoneUtils::ContainsPoint(chunk.Points, PositionOf(_frame, player))) {
            _frame.Get<PlayerZoneInfo>(player).InsideZone = zone;
            TrailsUtils::DropTrail(_frame, TrailOf(_frame, player));
        }
    }

    bool IsOnAlliedGround(FixedVector2 position, Entity excluded) const {
        return static_cast<bool>(
            TeamUtils::TryFindContainingTeamZone(_frame, _teamId, position, AnchorReconnectThreshold, excluded));
    }

    /// None while some of the victim zone is left.
    Entity LostZone() const { return _chunks.empty() ? _victim : Entity{}; }

    // True for an owner who is outside with a trail that no longer fits its ground. An anchor on
    // or near a team zone saves it; that includes what remains of the victim, unless the victim is
    // being consumed.
    bool IsHangingOwner(const ChunkAssignment& owner) const {
        const auto anchor = TrailsUtils::TryGetAnchor(_frame, owner.Player);
        if (!ZoneUtils::IsPlayerOutsideZone(_frame, owner.Player) ||
            (anchor && IsOnAlliedGround(*anchor, LostZone()))) {
            return false;
        }
        // The empty check must come first, because ChunkIndex is 0 even when there is no chunk to
        // look up.
        return _chunks.empty() ||
               !ZoneUtils::IsTrailAndZoneCorrect(_frame, owner.Player, _chunks[owner.ChunkIndex].Points);
    }

    bool IsStrandedStander(const ChunkAssignment& owner) const {
        const Entity inside = _frame.Get<PlayerZoneInfo>(owner.Player).InsideZone;
        // While the zone is being consumed it has not been destroyed yet, so being live is not
        // enough and the lost zone is ruled out by name.
        const bool isInTeamZone =
            IsLive(_frame, inside) && inside != LostZone() && TeamUtils::TryGetZoneTeam(_frame, inside) == _teamId;
        return !IsDrawing(_frame, owner.Player) && !owner.StandsOnChunk && !isInTeamZone &&
               !IsOnAlliedGround(PositionOf(_frame, owner.Player), _victim);
    }

    void HitGroundless(std::vector<ChunkAssignment> owners) {
        // All are judged before any is hit, since a death changes who owns what.
        std::erase_if(owners, [&](const ChunkAssignment& owner) {
            return !TeamUtils::IsLiving(_frame, owner.Player) || !(IsHangingOwner(owner) || IsStrandedStander(owner));
        });
        for (const ChunkAssignment& owner : owners) {
            _cut.Hit(_frame, owner.Player);
        }
    }

    void Consume() {
        // Judged while the victim still exists and its owners still point to it; the loop below
        // changes both ownership and trails.
        HitGroundless(AssignOwners());
        auto others = TeamUtils::ZonesOf(_frame, _teamId);
        // The victim is not destroyed yet and so may be in the team's list; left there, it could
        // be chosen to absorb itself.
        std::erase(others, _victim);
        // The living left without ground have been hit above; the others carry on from the team's other zone.
        for (const Entity owner : ZoneUtils::OwnersOf(_frame, _victim)) {
            _frame.Get<PlayerOwnedEntities>(owner).ZoneEntity = others.empty() ? Entity{} : others.front();
            if (!others.empty()) {
                _frame.Remove<MergingTrail>(TrailOf(_frame, owner));
            } else if (_frame.Has<SpawnState>(owner) && !_frame.Has<Destroyed>(owner)) {
                // One who was only just placed has no ground left to start from.
                _cut.Hit(_frame, owner);
            }
        }
        // Comes after the owners have been pointed elsewhere. The zone that takes over is the same
        // one they were given, the first in entity order.
        if (others.empty()) {
            ZoneUtils::DestroyZone(_frame, _victim);
        } else {
            ZoneUtils::AbsorbZone(_frame, _victim, others.front());
        }
    }

    Frame& _frame;
    // Held by reference, so this object must not outlive the call that supplied the cut.
    const ZoneCut& _cut;
    Entity _victim;
    // Initialised from _victim, so it must stay declared after it.
    int _teamId;
    std::vector<Chunk> _chunks;
};

} // namespace

void Apply(Frame& frame, const ZoneCut& cut) {
    TeamCut(frame, cut).Apply();
}

} // namespace Corvel::Simulation::TeamZoneCut
