#pragma once

#include "online/simulation/bots/planner/SetPathTargetsToExpandTeamZone.h"

namespace Corvel::Simulation {

/// What a bot makes of the match at the moment it plans a loop, and the measures that follow from that.
struct PlanPicture {
    /// No goal is placed this close to a threat, nor a start this close to a teammate's goal.
    static constexpr Fixed StandoffRadius = 5;
    static constexpr Fixed HardClaimRadius = 5;
    static constexpr Fixed MinBiteReach = 2;
    /// The gaps below which a bot is at its most cautious, and above which it is at its boldest.
    static constexpr Fixed NarrowComfortDistance = 6;
    static constexpr Fixed FatComfortDistance = 16;
    static constexpr Fixed EnemyAvoidRange = 10;

    struct ZonePlace {
        Entity Zone;
        FixedVector2 Point;
    };

    struct LobeSize {
        Fixed Reach;
        Fixed HalfWidth;
    };

    /// The bot must have a zone with an outline.
    PlanPicture(const SetPathTargetsToExpandTeamZone& tuning, AIContextUser& bot);

    const SetPathTargetsToExpandTeamZone& Tuning;
    AIContextUser& Self;
    FixedVector2 Position;
    PointSpan Outline;
    /// A sample of the outline, for scans.
    PointList Border;
    FixedVector2 Center;
    Fixed ZoneRadius;
    Fixed Handicap;
    Fixed MySpeed;
    Fixed BaseSpeed;
    Fixed SpeedScale;
    Fixed TrailLength;
    /// How far out a loop can go and still be closed before the match ends.
    Fixed ReachLeft = 1000;

    /// Active enemies, then the zones of respawning ones; and how soft a target each is.
    PointList Threats;
    std::vector<Fixed> ThreatSoftness;
    /// How near the most pressing threat is, allowing for its speed and heading, and where.
    Fixed Gap = 100;
    std::optional<FixedVector2> Binder;
    /// An enemy is down, and it is time to take ground.
    bool IsPressing = false;
    /// From 0 to 1; a half when the teams are level.
    Fixed Aggression = 0.5_fx;
    Fixed Courage;
    Fixed ReachLimit;

    /// The largest enemy zone and its centre.
    std::optional<ZonePlace> Leader;
    Fixed LeaderSoftness;
    /// A larger zone of the team, and its point nearest to the bot.
    std::optional<ZonePlace> Reconnect;
    /// Where a goalkeeper stays.
    std::optional<FixedVector2> Home;
    PointList TeammatePoints;
    PointList ClaimedPoints;
    PointList OtherZoneCenters;
    PointList PullPoints;
    std::vector<PointSpan> MateChunks;

    FixedVector2 Clamped(FixedVector2 point) const;
    /// A point of the border moved inward, so that reaching it closes a loop.
    FixedVector2 NudgeInside(FixedVector2 point) const;
    /// The goal that takes the bot home from there, through the safest door.
    FixedVector2 WayHome(FixedVector2 from) const;
    /// The distance to the wall, less the margin.
    Fixed Room(FixedVector2 point) const;
    Fixed ThreatDistance(FixedVector2 point) const;
    bool IsThreatened(FixedVector2 point) const { return ThreatDistance(point) < StandoffRadius; }
    bool IsClaimed(FixedVector2 point) const;
    bool InsideTeamLand(FixedVector2 point) const;

    /// From 0 to 1. Aggression above a half adds to it only where `mayEmbolden`.
    Fixed CourageAt(Fixed gap, bool mayEmbolden) const;
    /// How much more trail the bot can lay and still be home before the threat gets to it.
    Fixed AffordableTrail(Fixed gap) const;
    LobeSize SizeLobe(Fixed courage, Fixed gap) const;
    /// The seconds that a way of this length takes, weighted by the danger at its two ends.
    Fixed EstimateExposure(Fixed length, FixedVector2 from, FixedVector2 to) const;

private:
    void AddThreat(Entity enemy, FixedVector2 position, FixedVector2 heading, Fixed speed, Fixed extraDistance);
    void GatherThreats();
    void ResolveLeader();
    void ResolveAggression();
    void GatherTeammates();
    void ResolveReconnectZone();
    void GatherZones();
    void GatherPullPoints();
};

} // namespace Corvel::Simulation
