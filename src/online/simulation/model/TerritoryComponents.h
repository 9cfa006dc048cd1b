#pragma once

#include "online/simulation/paths/Edge.h"

namespace Corvel::Simulation {

/// On a trail or zone: whose it is.
struct PlayerEntityLink {
    PlayerSlot PlayerRef;
    Entity PlayerEntity;
};

struct Trail {};
/// The trail is being drawn.
struct ActiveTrail {};
/// The trail came home this frame and is about to become territory.
struct MergingTrail {};
struct MergingTeamTrail {};

struct VisitedZoneInfo {
    Entity ZoneEntity;
    bool IsEnter = false;
    int TrailPointIndex = 0;
};

/// The foreign zones that a trail has entered and left.
struct VisitedZones {
    FrameList<VisitedZoneInfo> List;
};

struct Zone {
    FixedBounds2 Bounds;
};

/// Square units.
struct ZoneArea {
    Fixed Value;
};

/// On a zone, its outline changed this frame; on the leaderboard, a player died.
struct ZoneUpdated {};

/// On a player: turn its trail into territory where it stands.
struct SolidifyTrailRequest {
    Fixed SafeZoneRadius;
};

struct StealZoneRequest {
    Entity new_owner;
    Entity target;
    FixedVector2 hitPosition;
    /// Negative when the victim's whole trail counts.
    int edgeIndex = -1;
};

struct PredictedTrailHit {
    Entity HeadPlayer;
    Entity TrailPlayer;
    Edge HitEdge;
    FixedVector2 HitPoint;
};

struct PredictedZoneClose {
    Entity Player;
    Entity Trail;
    Entity Zone;
};

/// The entity goes at the end of the frame, and the rules skip it until then.
struct Destroyed {};

} // namespace Corvel::Simulation
