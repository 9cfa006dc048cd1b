/*
 * Finds a place for a returning player in two stages. BuildField samples the arena once into
 * points tagged by their distance from the wall, and that field is then reused for every search.
 * TryPickRespawnPoint drops the points near trails, measures the rest against players and zones,
 * and sorts them by distance from the players. Pick then goes through ever looser rules until one
 * yields a point, and the filters rely on that sorted order to stop early.
 */
#include "online/simulation/spawn/RespawnSearch.h"

#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/geometry/LockstepClipper.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"

namespace Corvel::Simulation::RespawnSearch {
namespace {

constexpr int TargetCandidateCount = 128;
// In spawn zone radii, and the upper end of the Middle band.
constexpr Fixed MiddleBandFactor = 2.5_fx;
constexpr Fixed MinWallClearance = 1.5_fx;
constexpr int SmallMatchPlayers = 6;
constexpr std::size_t Finalists = 3;
constexpr std::size_t CrowdedFinalists = 8;
constexpr int MaxClearRings = 8;
// One below MaxClearRings, so counts of 7 and 8 rank as equal and the zones get to decide.
constexpr int AmpleClearRings = 7;

/// How many square rings of cells around the point hold no edge; -1 when its own cell holds one.
int CountClearRings(const PathsGrid& grid, FixedVector2 position, int maxRings) {
    const GridCellId center = EdgeGrid::GetCellCoords(position);
    int clear = maxRings;
    IntBounds::Around(center, maxRings).ForEach([&](GridCellId cell) {
        if (!grid.Edges().EdgesIn(cell).empty()) {
            // The distance is that of square rings: an edge 3 cells across and 1 up lies in ring
            // 3, which leaves 2 clear rings. An edge in the outermost ring gives maxRings - 1, so
            // a result of maxRings means that none was found.
            clear = std::min(clear, std::max(std::abs(cell.X - center.X), std::abs(cell.Y - center.Y)) - 1);
        }
    });
    return clear;
}

/// One search: every candidate that is clear of trails, judged once and ranked farthest from the players first.
class CandidateRanking {
public:
    CandidateRanking(Frame& frame, const RespawnCandidateField& field)
        : _frame(frame), _radius(frame.Settings().InitialZoneRadius) {
        PointList players;
        for (const Entity player : frame.Filter<Transform2D, PlayerLink>()) {
            if (EntityHelpers::IsInArena(frame, player)) {
                players.push_back(EntityHelpers::PositionOf(frame, player));
            }
        }
        // Rounded up, so that the clear rings span at least the zone radius plus 1. With a radius
        // of 3 and cells of 2 that would be 2 rings.
        const int safetyRings = CeilToInt((_radius + 1) / EdgeGrid::CellSize);
        for (const RespawnCandidate& candidate : field) {
            if (CountClearRings(frame.TrailsGrid(), candidate.Position, safetyRings) == safetyRings) {
                _spots.push_back(Evaluate(candidate, players));
            }
        }
        // Stable, so that spots at equal distance keep the order of the field and every client
        // ranks them alike.
        std::ranges::stable_sort(_spots, std::greater(), &Spot::PlayerDistanceSqr);
    }

    // Tries Middle and Inner without touching a zone, then both again with touching allowed, then
    // Edge, and last the crowded rules. An empty result makes PlayerRespawnSystem try again later.
    std::optional<FixedVector2> Pick() const {
        for (const bool allowsTouch : {false, true}) {
            for (const RespawnBand band : {RespawnBand::Middle, RespawnBand::Inner}) {
                if (const auto point = PickInBand(band, allowsTouch)) {
                    return point;
                }
            }
        }
        // Evaluate records no touched zones for Edge spots, so a stricter pass for this band would
        // find nothing different.
        const auto atEdge = PickInBand(RespawnBand::Edge, /*allowsTouch=*/true);
        return atEdge ? atEdge : PickLeastCrowded();
    }

private:
    struct Spot : RespawnCandidate {
        Fixed PlayerDistanceSqr;
        bool InsideZone = false;
        std::vector<Entity> TouchedZones;
        /// At the wall: all of the disc that the arena holds is another zone's ground.
        bool IsSwallowed = false;
    };

    Spot Evaluate(const RespawnCandidate& candidate, PointSpan players) const {
        Spot spot{candidate, ZoneUtils::NearestPointDistanceSquared(players, candidate.Position)};
        // Edge spots leave with InsideZone false and TouchedZones empty. For them the filters
        // depend on IsSwallowed and IsSplitByArena instead.
        if (candidate.Band == RespawnBand::Edge) {
            spot.IsSwallowed = IsSwallowedAtTheWall(spot.Position);
            return spot;
        }
        for (const Entity zone : _frame.Filter<Zone>()) {
            spot.InsideZone |= _frame.Get<Zone>(zone).Bounds.Contains(spot.Position) &&
                               ZoneUtils::ContainsPoint(_frame.ZonesGrid().GetPoints(zone), spot.Position);
        }
        std::vector<CircleEdgeOverlap> overlaps;
        _frame.ZonesGrid().Edges().FindCircleOverlaps({{}, spot.Position, _radius}, overlaps);
        for (const CircleEdgeOverlap& overlap : overlaps) {
            // One zone can meet the circle with several edges, but CutsZone needs to clip against
            // it once.
            if (std::ranges::find(spot.TouchedZones, overlap.OtherEdge.Owner) == spot.TouchedZones.end()) {
                spot.TouchedZones.push_back(overlap.OtherEdge.Owner);
            }
        }
        return spot;
    }

    PointList DiscAt(FixedVector2 position) const {
        return ZoneUtils::GetPointsOnCircle(_radius, _frame.Settings().InitialZonePoints, position);
    }

    // More than one resulting path counts as a split, whether the second is a separate piece or a
    // hole.
    bool IsDiscSplit(const Spot& spot, PointSpan other, ClipType type) const {
        return LockstepClipper::ClipAll(DiscAt(spot.Position), other, type, /*simplify=*/false).size() > 1;
    }

    /// Zones along the wall reach past it, and a spawn zone is cut back to it, so a disc there that crosses no zone
    /// outline inside the arena can still lie wholly within a zone: its cut would leave that zone with a hole.
    bool IsSwallowedAtTheWall(FixedVector2 position) const {
        const Paths64 floor =
            LockstepClipper::ClipAll(DiscAt(position), _frame.Arena().Points(), ClipType::Intersection, true);
        const auto swallows = [&](Entity zone) {
            const PointSpan outline = _frame.ZonesGrid().GetPoints(zone);
            if (!_frame.Get<Zone>(zone).Bounds.Contains(position) || !ZoneUtils::ContainsPoint(outline, position)) {
                return false;
            }
            const Path64 ground = LockstepClipper::FixedVector2ToPoints64(outline);
            // The zone swallows the disc when no piece of it keeps significant ground outside.
            // Leftovers that CountSignificant does not count are ignored.
            return std::ranges::none_of(floor, [&](const Path64& piece) {
                const Paths64 left = LockstepClipper::ClipAll(piece, ground, ClipType::Difference, true);
                return LockstepClipper::CountSignificant(left) > 0;
            });
        };
        for (const Entity zone : _frame.Filter<Zone>()) {
            if (swallows(zone)) {
                return true;
            }
        }
        return false;
    }

    // Middle and Inner spots lie at least one radius from the wall, so their disc cannot cross it
    // and the clipping is spared.
    bool IsSplitByArena(const Spot& spot) const {
        return spot.Band == RespawnBand::Edge && IsDiscSplit(spot, _frame.Arena().Points(), ClipType::Intersection);
    }

    // A zone arm that runs right across the disc rules the spot out, while a shallow overlap at
    // the rim does not.
    bool CutsZone(const Spot& spot) const {
        return std::ranges::any_of(spot.TouchedZones, [&](Entity zone) {
            return IsDiscSplit(spot, _frame.ZonesGrid().GetPoints(zone), ClipType::Difference);
        });
    }

    // As the spots are sorted, these are the qualifying ones farthest from the players. The loop
    // ends once it has enough, so costly predicates do not run on the rest.
    template <class Predicate>
    PointList TakeFirst(std::size_t count, Predicate qualifies) const {
        PointList taken;
        for (auto spot = _spots.begin(); spot != _spots.end() && taken.size() < count; ++spot) {
            if (qualifies(*spot)) {
                taken.push_back(spot->Position);
            }
        }
        return taken;
    }

    // A match for 6 uses MinPlayerSpawnDistance, one for Input::MaxCount uses the crowded
    // distance, and a size halfway between them uses the middle of the two. The configured size
    // counts, not how many players are present.
    Fixed MinPlayerDistance() const {
        const Fixed crowding =
            Fixed(_frame.Config().MaxPlayers - SmallMatchPlayers) / (Input::MaxCount - SmallMatchPlayers);
        return Lerp(_frame.Settings().MinPlayerSpawnDistance, _frame.Settings().MinPlayerSpawnDistanceCrowded,
                    crowding);
    }

    std::optional<FixedVector2> PickInBand(RespawnBand band, bool allowsTouch) const {
        const PointList finalists = TakeFirst(Finalists, [&](const Spot& spot) {
            // The cheap comparisons stand first, so that the polygon clipping in CutsZone and
            // IsSplitByArena runs just for spots that pass them.
            return spot.Band == band && spot.PlayerDistanceSqr > Square(MinPlayerDistance()) && !spot.InsideZone &&
                   !spot.IsSwallowed && (allowsTouch || spot.TouchedZones.empty()) && !CutsZone(spot) &&
                   !IsSplitByArena(spot);
        });
        if (finalists.empty()) {
            return std::nullopt;
        }
        // Room from trails comes first; among those with ample room, room from zones decides.
        return std::ranges::max(finalists, {}, [&](FixedVector2 point) {
            const int trailRings =
                std::clamp(CountClearRings(_frame.TrailsGrid(), point, MaxClearRings), 0, AmpleClearRings);
            const int zoneRings =
                trailRings == AmpleClearRings ? CountClearRings(_frame.ZonesGrid(), point, MaxClearRings) : 0;
            // Pairs compare by their first number, then by the second: (7, 2) beats (7, 0), which
            // beats (6, 0). On a tie the earlier finalist wins, the one farther from the players.
            return std::pair(trailRings, std::max(zoneRings, 0));
        });
    }

    std::optional<FixedVector2> PickLeastCrowded() const {
        const auto hasRoom = [&](const Spot& spot) { return spot.PlayerDistanceSqr > Square(_radius); };
        const auto isOpen = [&](const Spot& spot) { return hasRoom(spot) && !spot.InsideZone && !spot.IsSwallowed; };
        const auto roomiest = std::ranges::find_if(_spots, isOpen);
        PointList finalists = TakeFirst(CrowdedFinalists, [&](const Spot& spot) {
            // If no spot is open, roomiest is the end iterator, and isOpen fails before it would
            // be read. Half the squared distance is about 0.71 of the distance: with the roomiest
            // at 20, spots from about 14.1 qualify.
            return isOpen(spot) && spot.PlayerDistanceSqr >= roomiest->PlayerDistanceSqr / 2 && !IsSplitByArena(spot);
        });
        if (finalists.empty()) {
            // A bite out of a zone's rim.
            finalists = TakeFirst(CrowdedFinalists, [&](const Spot& spot) {
                // The disc has to reach the zone's outline, since one wholly inside would leave a
                // hole in the zone.
                return hasRoom(spot) && spot.InsideZone && !spot.TouchedZones.empty() && !CutsZone(spot);
            });
        }
        // The frame's own generator makes the draw, so it repeats when the frame is simulated
        // again.
        return finalists.empty() ? std::nullopt : std::optional(finalists[_frame.Rng().NextIndex(finalists.size())]);
    }

    Frame& _frame;
    Fixed _radius;
    std::vector<Spot> _spots;
};

// With a radius of 4, a wall distance under 4 is Edge, 4 to 10 is Middle, and more is Inner.
RespawnBand BandAt(Fixed wallDistance, Fixed zoneRadius) {
    if (wallDistance < zoneRadius) {
        return RespawnBand::Edge;
    }
    return wallDistance <= MiddleBandFactor * zoneRadius ? RespawnBand::Middle : RespawnBand::Inner;
}

} // namespace

RespawnCandidateField BuildField(const ArenaConfig& arena, Fixed zoneRadius) {
    // Each point stands for a square of spacing by spacing: an area of 12800 gives 100 per point
    // and a spacing of 10.
    const Fixed spacing = Sqrt(arena.Area() / TargetCandidateCount);
    // A step of 0 would keep the loops below from ever ending.
    const Fixed step = spacing > 0 ? spacing : Fixed(1);
    const FixedBounds2& bounds = arena.Bounds();
    RespawnCandidateField field;
    for (Fixed y = bounds.Min.Y + step / 2; y < bounds.Max.Y; y += step) {
        for (Fixed x = bounds.Min.X + step / 2; x < bounds.Max.X; x += step) {
            const Fixed wallDistance = arena.DistanceToBoundary({x, y});
            if (arena.Contains({x, y}) && wallDistance >= MinWallClearance) {
                field.push_back({{x, y}, BandAt(wallDistance, zoneRadius)});
            }
        }
    }
    // Keeps the field from being empty in a tiny arena. The point counts as Middle whatever its
    // distance from the wall.
    if (field.empty()) {
        field.push_back({arena.ClampInside(arena.Center(), arena.Margin), RespawnBand::Middle});
    }
    return field;
}

std::optional<FixedVector2> TryPickRespawnPoint(Frame& frame, const RespawnCandidateField& field) {
    return CandidateRanking(frame, field).Pick();
}

} // namespace Corvel::Simulation::RespawnSearch
