#pragma once

// What the simulation tells the views. All but the two predicted events come once, from a verified frame.

#include "online/simulation/model/Types.h"

namespace Corvel::Simulation {

struct EventOnLeaderChanged {
    Entity PreviousLeader;
    /// None while nobody has grown past a spawn zone.
    Entity NewLeader;
};

struct EventCountdownTick {
    int Seconds = 0;
};

struct EventOnMatchFinished {};
struct EventOnMatchPaused {};
struct EventOnMatchResumed {};

struct EventPlayerEvent {
    Entity Player;
};

struct EventOnPlayerSpawn : EventPlayerEvent {};

struct EventOnPlayerDeath : EventPlayerEvent {
    /// The player itself for a self kill; none when nobody is credited.
    Entity Killer;
};

struct EventOnDuplicatedSkinFound : EventPlayerEvent {
    Entity OtherPlayer;
};

struct EventOnSlingshotTierChanged : EventPlayerEvent {
    int Tier = 0;
};

struct EventOnSlingshotFired : EventPlayerEvent {
    int Tier = 0;
};

/// From a predicted frame: the verified frames may not bear it out.
struct EventPredictedDeath {
    Entity Player;

    std::uint64_t Identity() const { return Player.Packed(); }
};

/// From a predicted frame: the verified frames may not bear it out.
struct EventPredictedZoneClose {
    Entity Player;
    Entity Trail;
    Entity Zone;
    int PredictedFrame = 0;

    std::uint64_t Identity() const { return Trail.Packed(); }
};

struct EventOnTeamWon {
    int TeamId = 0;
};

struct EventOnTeamReviveCollectibleCreated {
    Entity Collectible;
    Entity DeadPlayer;
    int TeamId = 0;
};

struct EventOnTeamPlayerRevived {
    Entity PlayerEntity;
    FixedVector2 Position;
};

struct EventOnTrailHitEvent {
    Entity HeadPlayer;
    Entity TrailPlayer;
    FixedVector2 HitPosition;
};

/// With no zone, the leaderboard was rebuilt.
struct EventOnZoneChanged {
    Entity ZoneEntity;
    PointList CreatedZonePoints;
    PointList TrailPoints;
    bool IsZoneIncreased = false;
};

struct EventOnZoneStolen {
    Entity ZoneEntity;
    Entity OriginalOwner;
    PointList Points;
};

struct EventOnZoneChunkCut {
    Entity ZoneEntity;
    FixedVector2 Origin;
    PointList ChunkPoints;
};

struct EventOnZoneAreaChanged {
    Entity ZoneEntity;
    Fixed PercentageDiff;
};

struct EventOnPlayerCapturedArea {
    Entity Player;
    Entity ZoneEntity;
    Fixed Percentage;
};

struct EventOnPlayerZoneInteraction {
    Entity PlayerEntity;
    Entity ZoneEntity;
};

struct EventOnPlayerEnterZone : EventOnPlayerZoneInteraction {};
struct EventOnPlayerExitZone : EventOnPlayerZoneInteraction {};

} // namespace Corvel::Simulation
