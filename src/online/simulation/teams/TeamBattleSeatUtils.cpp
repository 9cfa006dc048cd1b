/*
 * Works out the shape of a team battle and deals its humans and bots to teams and slots. Each team
 * starts with a shuffled pool of slots, and every seat taken moves its team's counters, which in
 * turn steer the next choice. Humans with a valid pick go first, then the other humans, then the
 * bots. The result depends only on the arguments and the state of the random stream.
 */
#include "online/simulation/teams/TeamBattleSeatUtils.h"

namespace Corvel::Simulation::TeamBattleSeatUtils {
namespace {

// Running state of one team while seats are dealt. Humans and Bots together are the index of the
// next slot in the pool.
struct SeatedTeam {
    int Id = 0;
    /// Shuffled, so that who stands where varies from match to match.
    std::vector<int> SlotPool;
    int Humans = 0;
    int Bots = 0;

    bool IsFull() const { return Humans + Bots >= std::ssize(SlotPool); }

    /// An overfilled team counts its slots on past the pool.
    TeamBattleSeat TakeSeat(int& counter) {
        // The counter is this team's own Humans or Bots, so the slot must be read before it goes
        // up. With the pool {2, 0, 1}, the second seat gets slot 0, and a fourth gets slot 3.
        const int taken = Humans + Bots;
        const int slot = IsFull() ? taken : SlotPool[static_cast<std::size_t>(taken)];
        ++counter;
        return {Id, slot};
    }
};

// A tie goes to the lowest team id, as min_element returns the first minimum. The span must not be
// empty.
SeatedTeam& LeastFilledTeam(std::span<SeatedTeam> teams) {
    return *std::ranges::min_element(teams, {}, &SeatedTeam::Humans);
}

SeatedTeam& LeastFilledTeamWithBotCapacity(std::span<SeatedTeam> teams) {
    // False sorts before true, so teams with room come first, and among them the one with the
    // fewest bots; humans matter only for the room. Once all are full, bots go on being spread
    // evenly.
    return *std::ranges::min_element(teams, {},
                                     [](const SeatedTeam& team) { return std::pair(team.IsFull(), team.Bots); });
}

/// Two humans share a team, three get one each, four make two pairs.
int EffectiveHumanTeams2v2v2(int humanCount) {
    if (humanCount == 1 || humanCount == 2) {
        return 1;
    }
    // No humans at all, or five and more, also give three teams.
    return humanCount == 4 ? 2 : 3;
}

} // namespace

TeamBattleScenarioInfo ResolveComposition(const RuntimeConfig& config) {
    if (!config.IsTeamBattle()) {
        return {config.MaxPlayers, 1, config.MaxPlayers};
    }
    const int teams =
        config.TeamBattleTeamCount >= 1 ? config.TeamBattleTeamCount : TeamBattleSettings::DefaultTeamCount;
    const int size = config.TeamBattlePlayersPerTeam >= 1 ? config.TeamBattlePlayersPerTeam
                                                          : TeamBattleSettings::DefaultPlayersPerTeam;
    return {teams, size, teams};
}

int ResolveHumanTeams(const TeamBattleScenarioInfo& shape, int humanCount) {
    if (shape.TeamCount == 3 && shape.PlayersPerTeam == 2) {
        return EffectiveHumanTeams2v2v2(humanCount);
    }
    // A fixed count is capped at the number of teams; 0 opens all of them to humans.
    return shape.HumanTeamCount >= 1 ? std::min(shape.HumanTeamCount, shape.TeamCount) : shape.TeamCount;
}

TeamBattleSeating BuildSeatAssignments(const TeamBattleScenarioInfo& shape, int humanCount, int botCount,
                                       Lockstep::RandomStream& random) {
    const std::vector<int> picks(static_cast<std::size_t>(std::max(humanCount, 0)), NoPick);
    return BuildSeatAssignmentsWithPicks(shape, picks, botCount, random);
}

TeamBattleSeating BuildSeatAssignmentsWithPicks(const TeamBattleScenarioInfo& shape, std::span<const int> teamPicks,
                                                int botCount, Lockstep::RandomStream& random) {
    std::vector<SeatedTeam> teams;
    for (int id = 0; id < std::max(shape.TeamCount, 1); ++id) {
        teams.push_back({id, random.ShuffledIndices(std::max(shape.PlayersPerTeam, 1))});
    }
    // This limit binds only humans without a pick; a pick may name any team.
    const int humanTeamCount = std::max(ResolveHumanTeams(shape, static_cast<int>(teamPicks.size())), 1);
    const auto hasPick = [&](std::size_t human) {
        return teamPicks[human] >= 0 && teamPicks[human] < std::ssize(teams);
    };

    TeamBattleSeating seating{std::vector<TeamBattleSeat>(teamPicks.size()), {}};
    // Picks are served in a pass of their own, so that a human without one cannot take the room
    // first. Seats are stored by the human's index, so the output keeps the order of the input.
    for (std::size_t human = 0; human < teamPicks.size(); ++human) {
        if (hasPick(human)) {
            SeatedTeam& picked = teams[static_cast<std::size_t>(teamPicks[human])];
            SeatedTeam& team = picked.IsFull() ? LeastFilledTeam(teams) : picked;
            seating.Humans[human] = team.TakeSeat(team.Humans);
        }
    }
    for (std::size_t human = 0; human < teamPicks.size(); ++human) {
        if (!hasPick(human)) {
            // Four humans without picks in three teams of two use two teams, and land in 0, 1, 0,
            // 1. Team 2 is left to the bots.
            SeatedTeam& team = LeastFilledTeam(std::span(teams).first(static_cast<std::size_t>(humanTeamCount)));
            seating.Humans[human] = team.TakeSeat(team.Humans);
        }
    }
    for (int bot = 0; bot < botCount; ++bot) {
        SeatedTeam& team = LeastFilledTeamWithBotCapacity(teams);
        seating.Bots.push_back(team.TakeSeat(team.Bots));
    }
    return seating;
}

} // namespace Corvel::Simulation::TeamBattleSeatUtils
