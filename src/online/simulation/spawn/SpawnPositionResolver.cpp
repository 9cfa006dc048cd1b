/*
 * Works out where a player starts from a group and a slot. SpawnScenario::For fixes the counts of
 * players and groups, and the resolver uses them to look up an authored layout. GetPoint prefers
 * that layout and otherwise computes a point: a ring around the center, or a place for each team
 * on its own side. The computed points pass through FromCenter, which clamps them into the arena.
 */
#include "online/simulation/spawn/SpawnPositionResolver.h"

#include "online/simulation/teams/TeamBattleSeatUtils.h"

namespace Corvel::Simulation {
namespace {

constexpr Fixed RowSpacingInRadii = 2.5_fx;

// Two teams of up to five start on these points, laid out for an arena of this radius.
constexpr Fixed FixedPointsRadius = 60;
constexpr int MaxFixedPointsPerTeam = 5;
using TeamPoints = std::array<FixedVector2, MaxFixedPointsPerTeam>;
constexpr std::array<TeamPoints, 2> FixedPoints{{
    {{{0, -42.127_fx},
      {32.298_fx, -30.191_fx},
      {14.043_fx, -14.043_fx},
      {-14.043_fx, -14.043_fx},
      {-32.298_fx, -30.191_fx}}},
    {{{-32.298_fx, 30.191_fx},
      {32.298_fx, 30.191_fx},
      {14.043_fx, 14.043_fx},
      {-14.043_fx, 14.043_fx},
      {0, 42.127_fx}}},
}};
/// By team, by its size less one, and by slot.
constexpr std::size_t FixedPointIndices[2][MaxFixedPointsPerTeam][MaxFixedPointsPerTeam] = {
    {{0}, {1, 4}, {0, 1, 4}, {1, 2, 3, 4}, {0, 1, 2, 3, 4}},
    {{4}, {0, 1}, {4, 0, 1}, {0, 1, 2, 3}, {0, 1, 2, 3, 4}},
};

FixedVector2 FromCenter(const ArenaConfig& arena, FixedVector2 offset) {
    return arena.ClampInside(arena.Center() + offset, arena.Margin);
}

// Expects a team size of 1 to 5 and a slot below it, which TeamRowPosition ensures by clamping.
// Team 0 with 2 players and slot 1 reads index 4, the point (-32.298, -30.191).
FixedVector2 FixedTeamPosition(const ArenaConfig& arena, int group, int slot, int teamSize) {
    const std::size_t side = group == 0 ? 0 : 1;
    const FixedVector2 point = FixedPoints[side][FixedPointIndices[side][teamSize - 1][slot]];
    // Scales the point by the arena's reach in that direction: where the wall is 30 away, (0,
    // -42.127) moves to about (0, -21.06).
    return FromCenter(arena, point * (arena.BoundaryDistanceFromCenter(point.Normalized()) / FixedPointsRadius));
}

} // namespace

SpawnScenario SpawnScenario::For(const RuntimeConfig& config, const ArenaConfig& arena, Fixed initialZoneRadius) {
    if (!config.IsTeamBattle()) {
        return {arena, initialZoneRadius, config.MaxPlayers, 1};
    }
    const TeamBattleScenarioInfo teams = TeamBattleSeatUtils::ResolveComposition(config);
    // Counts every seat, taken or not, so dividing by the team count in TeamRowPosition gives
    // PlayersPerTeam back.
    return {arena, initialZoneRadius, teams.TeamCount * teams.PlayersPerTeam, teams.TeamCount};
}

FixedVector2 PlayerSpawnUtils::RingPosition(const SpawnScenario& scenario, int slot) {
    // Also keeps the division by PlayerCount below from dividing by zero.
    if (scenario.PlayerCount < 1) {
        return {};
    }
    const FixedVector2 direction = FixedVector2::FromAngle(TwoPi * slot / scenario.PlayerCount);
    // With the wall at 60 and a zone radius of 5, the ring lies at 54 - 5 = 49.
    const Fixed radius = scenario.Arena.BoundaryDistanceFromCenter(direction) * 9 / 10 - scenario.InitialZoneRadius;
    if (radius <= 0) {
        SimulationLog::Error("[PlayerSpawnUtils] Spawn radius {} <= 0 along {} (boundary too close to arena center); "
                             "spawn will land past the center",
                             radius, direction);
    }
    return FromCenter(scenario.Arena, direction * radius);
}

FixedVector2 PlayerSpawnUtils::TeamSideDirection(int group, int groupCount) {
    if (groupCount == 2) {
        return group == 0 ? -FixedVector2::Up() : FixedVector2::Up();
    }
    return FixedVector2::FromAngle(TwoPi * group / std::max(groupCount, 1));
}

FixedVector2 PlayerSpawnUtils::TeamRowPosition(const SpawnScenario& scenario, int group, int slot) {
    const int groupCount = std::max(scenario.GroupCount, 1);
    const int teamSize = std::max(scenario.PlayerCount / groupCount, 1);
    slot = std::clamp(slot, 0, teamSize - 1);
    if (groupCount == 2 && teamSize <= MaxFixedPointsPerTeam) {
        return FixedTeamPosition(scenario.Arena, group, slot, teamSize);
    }
    const FixedVector2 direction = TeamSideDirection(group, groupCount);
    const Fixed depth = Max(0, scenario.Arena.BoundaryDistanceFromCenter(direction) * 7 / 10);
    // Centers the row on the team's direction. Six players with a radius of 4 stand at -25, -15,
    // -5, 5, 15 and 25. Converting to Fixed before halving keeps the half steps that an even team
    // size needs.
    const Fixed lateral = Fixed(2 * slot - teamSize + 1) / 2 * RowSpacingInRadii * scenario.InitialZoneRadius;
    return FromCenter(scenario.Arena, direction * depth + direction.TurnedLeft() * lateral);
}

SpawnPositionResolver::SpawnPositionResolver(const SpawnScenario& scenario, MultiplayerGameMode mode)
    : _scenario(scenario),
      _mode(mode),
      _layout(scenario.Arena.TryFindLayout({mode, scenario.PlayerCount, scenario.GroupCount})) {}

FixedVector2 SpawnPositionResolver::GetPoint(int group, int slot) const {
    if (_layout) {
        // A layout may lack this group and slot, and then the computed point takes over.
        if (const auto authored = _layout->TryGetPoint(group, slot)) {
            return *authored;
        }
        SimulationLog::Warning("[SpawnPositionResolver] No authored point for group {} slot {} in layout {}; using the "
                               "procedural spawn.",
                               group, slot, _layout->Key());
    }
    // The ring ignores the group, so outside team battles the slot alone has to tell players
    // apart.
    return _mode == MultiplayerGameMode::TeamBattle ? PlayerSpawnUtils::TeamRowPosition(_scenario, group, slot)
                                                    : PlayerSpawnUtils::RingPosition(_scenario, slot);
}

} // namespace Corvel::Simulation
