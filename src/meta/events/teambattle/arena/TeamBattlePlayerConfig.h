#pragma once

#include "engine/data/Fields.h"
#include "engine/math/Color.h"
#include "meta/events/teambattle/arena/TeamBattleTypes.h"

#include <vector>

namespace Corvel {

/// The colours and speeds of the team arena's players and zones.
struct TeamBattlePlayerConfig {
    Color Blue{0.008f, 0.698f, 0.984f, 1.f};
    Color Red{0.976f, 0.247f, 0.125f, 1.f};
    Color BlueShadow{0.184f, 0.427f, 0.82f, 1.f};
    Color RedShadow{0.627f, 0.086f, 0.118f, 1.f};
    Color BlueHud{0.749f, 0.98f, 1.f, 1.f};
    Color RedHud{1.f, 0.753f, 0.608f, 1.f};
    Color BlueNewVfx = Blue;
    Color BlueTrailHeadCover = Blue;
    Color BlueAdditive = Blue;
    Color RedNewVfx = Red;
    Color RedTrailHeadCover = Red;
    Color RedAdditive = Red;
    float PlayerSpeed = 10.f;
    float PlayerRotationSpeed = 8.f;
    float AISpeed = 10.f;
    float AIRotationSpeed = 4.f;
    CORVEL_FIELDS(Blue, Red, BlueShadow, RedShadow, BlueHud, RedHud, BlueNewVfx, BlueTrailHeadCover, BlueAdditive,
                  RedNewVfx, RedTrailHeadCover, RedAdditive, PlayerSpeed, PlayerRotationSpeed, AISpeed, AIRotationSpeed)

    /// Read once from the game's files.
    static const TeamBattlePlayerConfig& Get();

    /// These throw `std::out_of_range` for a colour that is neither blue nor red.
    Color ColorOf(TeamColor team) const;
    Color ShadowOf(TeamColor team) const;
    Color HudOf(TeamColor team) const;
    Color TrailOf(TeamColor team) const;
    Color AdditiveOf(TeamColor team) const;
};

/// How many colour pumps stand on the team arena, where, and how they paint.
struct TeamBattlePumpSettings {
    int PumpBuildingCount = 1;
    float MinDistanceBetweenBuildings = 5.f;
    /// Scales the rectangle in which pumps may stand.
    float ZoneRadiusPercent = 0.75f;
    int PumpCount = 4;
    float InitialPumpRadius = 2.f;
    float TargetPumpRadius = 6.f;
    float DelayBetweenPumps = 0.5f;
    /// Seconds before a tower that went is replaced.
    float RespawnTime = 10.f;
    CORVEL_FIELDS(PumpBuildingCount, MinDistanceBetweenBuildings, ZoneRadiusPercent, PumpCount, InitialPumpRadius,
                  TargetPumpRadius, DelayBetweenPumps, RespawnTime)
};

/// The round arena: its size, where both teams start, and its colour pumps.
struct TeamBattleArenaConfig {
    float Radius = 40.f;
    /// The rectangle in which pump towers may stand, before it is scaled and its margins taken off.
    float MinX = -75.f;
    float MinY = -75.f;
    float MaxX = 75.f;
    float MaxY = 75.f;
    Color FloorColor = Color::Hex(0xFBF6EA);
    Color ShadowColor = Color::Hex(0xD9C7A3);
    /// Their number fixes each team's size.
    std::vector<Vector2> TeamStartPoints{{-18.f, -22.f}, {0.f, -28.f}, {18.f, -22.f}, {0.f, -12.f}};
    std::vector<Vector2> EnemyStartPoints{{-18.f, 22.f}, {0.f, 28.f}, {18.f, 22.f}, {0.f, 12.f}};
    TeamBattlePumpSettings Pumps;
    CORVEL_FIELDS(Radius, MinX, MinY, MaxX, MaxY, FloorColor, ShadowColor, TeamStartPoints, EnemyStartPoints, Pumps)

    static const TeamBattleArenaConfig& Get();
};

} // namespace Corvel
