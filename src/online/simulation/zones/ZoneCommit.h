#pragma once

#include "engine/math/clipping/Path64.h"
#include "online/simulation/System.h"
#include "online/simulation/model/TerritoryComponents.h"

namespace Corvel::Simulation {

class ArenaConfig;

/// A new outline for a zone, and what to tell about it.
struct ZoneChange {
    Path64 Outline;
    bool IsIncreased = true;
    /// An outline that the new one should meet exactly wherever it comes close.
    PointList SnapTo;
    /// The largest piece that was added, for the views to reveal.
    PointList CreatedPoints;
    /// Nothing else of any size was added, so the created points bound the growth.
    bool IsCreatedComplete = true;
    PointList TrailPoints;
    Entity Capturer;
    bool SignalsGrowth = true;
};

namespace ZoneUtils {

/// The one way in which an outline changes: fits it to the arena, snaps, cleans and stores it, and announces it.
/// The created points are fitted in place. False, with the zone as it was, when the outline collapses.
bool SetZonePoints(Frame& frame, Entity zone, ZoneChange& change);
/// Commits, and brings the area up to date at once rather than later in the frame.
bool SetZonePointsAndArea(Frame& frame, Entity zone, ZoneChange change);

/// A zone with an empty path, whose outline is about to be committed.
Entity CreateZone(Frame& frame, PlayerEntityLink owner, std::optional<int> teamId, PointSpan outline);

/// False, with the outline as it was, unless exactly one piece of it lies in the arena.
bool ClampZonePointsToArena(Path64& outline, const ArenaConfig& arena);
/// Parts each piece that meets itself only on the arena's wall into the pieces that it leaves on the floor, so that
/// what a cut leaves on either side of a rival's zone that reaches the wall is ground of its own.
void SplitPiecesAtArenaWall(Paths64& pieces, const ArenaConfig& arena);

/// Announces the change of area unless there is none.
void RecalculateZoneArea(Frame& frame, Entity zone);
/// Announces the change of area even when there is none.
void UpdateZoneArea(Frame& frame, Entity zone);
/// Square units as a percentage of the arena, and back.
Fixed GetZonePercentage(const Frame& frame, Fixed area);
Fixed GetZoneArea(const Frame& frame, Fixed percentage);

void ClearUpdatedFlags(Frame& frame);

} // namespace ZoneUtils

/// Forgets which zones changed in the previous frame.
class CleanupZoneDirtyFlagSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Measures the zones that changed in this frame.
class UpdateZoneAreaSystem final : public System {
public:
    void Update(Frame& frame) override;
};

} // namespace Corvel::Simulation
