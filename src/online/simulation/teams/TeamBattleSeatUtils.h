#pragma once

#include "online/lockstep/math/RandomStream.h"
#include "online/simulation/model/RuntimeConfig.h"

#include <array>

namespace Corvel::Simulation {

struct TeamBattleScenarioInfo {
    int TeamCount = 0;
    int PlayersPerTeam = 0;
    /// How many teams, from team 0, the humans are spread over; 0 when that is not fixed.
    int HumanTeamCount = 0;
};

struct TeamBattleSeat {
    int TeamId = 0;
    int SlotIndex = 0;

    friend bool operator==(TeamBattleSeat, TeamBattleSeat) = default;
};

struct TeamBattleSeating {
    std::vector<TeamBattleSeat> Humans;
    std::vector<TeamBattleSeat> Bots;
};

namespace TeamBattleSettings {

inline constexpr int DefaultTeamCount = 2;
inline constexpr int DefaultPlayersPerTeam = 3;
/// The shapes on offer to whoever configures a team battle.
inline constexpr std::array<TeamBattleScenarioInfo, 4> Scenarios{{{2, 3}, {2, 6}, {3, 3}, {3, 2}}};

} // namespace TeamBattleSettings

/// Seats a team battle. The host does this before the match, with a generator of its own, and sends the result as data.
namespace TeamBattleSeatUtils {

inline constexpr int NoPick = -1;

/// In a free-for-all, as many teams of one as there are players.
TeamBattleScenarioInfo ResolveComposition(const RuntimeConfig& config);
int ResolveHumanTeams(const TeamBattleScenarioInfo& shape, int humanCount);

/// Deals the humans round the human teams, and fills up with bots.
TeamBattleSeating BuildSeatAssignments(const TeamBattleScenarioInfo& shape, int humanCount, int botCount,
                                       Lockstep::RandomStream& random);
/// The same, but each human first gets the team that it picked, while that has room.
TeamBattleSeating BuildSeatAssignmentsWithPicks(const TeamBattleScenarioInfo& shape, std::span<const int> teamPicks,
                                                int botCount, Lockstep::RandomStream& random);

} // namespace TeamBattleSeatUtils
} // namespace Corvel::Simulation
