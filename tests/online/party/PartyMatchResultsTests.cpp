/*
 * Checks the path from a finished team battle to what its end screens show. A sample match is run
 * to its end, its team areas and leaderboard are then edited by hand, and BuildTeamBattleResults
 * turns that state into rows grouped by team, best team first. The later tests feed handmade rows
 * to ResolveTrophyPlace and ArrangePodiums, which read the local player's place and the podium
 * order from the order of the rows. They therefore rely on the sorting that the first tests check.
 */
#include "flow/states/PartyModeEndState.h"
#include "online/party/match/PartyModeGameplayController.h"
#include "online/simulation/model/MatchComponents.h"
#include "online/simulation/model/TeamComponents.h"
#include "online/simulation/support/SampleMatch.h"
#include "online/views/results/TeamBattleResultsScreen.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Corvel {
namespace {

using namespace Simulation;
using Controller = PartyModeGameplayController;

/// A team battle of one person and five bots, played to its end.
class TeamBattleResults : public testing::Test {
protected:
    TeamBattleResults() {
        // The local slot is set before the match runs, so the finished state already knows which
        // player is the local one.
        _match.Game.Context().LocalSlot = {0};
        _match.RunToEnd();
    }

    Frame& State() { return _match.State; }
    Leaderboard& Board() { return State().GetOrAddSingleton<Leaderboard>(); }

    /// Gives the two teams these shares of the arena.
    void Share(float team0, float team1) {
        // Shares are percentages of the arena's area: 30 stores area * 30 / 100. The conversion to
        // fixed point and back is inexact, so the tests compare scores within 0.01.
        const Fixed area = State().Arena().Area();
        auto& scores = State().GetOrAddSingleton<TeamScores>();
        scores.TeamAreas[0] = area * Fixed::FromFloat(team0) / 100;
        scores.TeamAreas[1] = area * Fixed::FromFloat(team1) / 100;
    }

    std::vector<GameResultEntry> Rows(const std::map<std::string, int>& teams = {}) {
        // The last argument is an output: each call writes the local team's place into
        // _localTeamPlace.
        return Controller::BuildTeamBattleResults(State(), teams, _localTeamPlace);
    }

    SampleMatch _sample{{.Mode = MultiplayerGameMode::TeamBattle, .Humans = 1, .Bots = 5, .Seconds = 20}};
    // Built from _sample, so it must stay declared after it; members are initialised in the order
    // of declaration.
    SteppedMatch _match{_sample};
    int _localTeamPlace = 0;
};

TEST_F(TeamBattleResults, GroupTheTeamsBestFirstWithTheirShareOnEveryRow) {
    Share(30.f, 55.f);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 6u);
    // Team 1 holds 55 against 30, so its three rows fill indices 0 to 2 and team 0 takes 3 to 5,
    // despite its lower number.
    EXPECT_TRUE(std::ranges::all_of(rows.begin(), rows.begin() + 3, [](const auto& row) { return row.TeamId == 1; }));
    EXPECT_TRUE(std::ranges::all_of(rows.begin() + 3, rows.end(), [](const auto& row) { return row.TeamId == 0; }));
    EXPECT_NEAR(rows.front().Score, 55.f, 0.01f);
    EXPECT_NEAR(rows.back().Score, 30.f, 0.01f);
    EXPECT_EQ(std::ranges::count_if(rows, &GameResultEntry::IsLocalPlayer), 1);
    EXPECT_EQ(std::ranges::count_if(rows, &GameResultEntry::IsRealPlayer), 1);
    // One real player among five bots does not make an online game.
    EXPECT_FALSE(Controller::IsOnlineGame(rows));
    const int localTeam = Controller::GetLocalTeamId(State());
    // Places count from 1. Team 1 won here, so a local player in team 1 is placed first and one in
    // team 0 second.
    EXPECT_EQ(_localTeamPlace, localTeam == 1 ? 1 : 2);
    for (std::size_t team = 0; team < 2; ++team) {
        // Within a team, the one with more kills comes first.
        const auto first = rows.begin() + static_cast<std::ptrdiff_t>(team * 3);
        // The comparison is strict, so two players with equal kills may stand in either order.
        EXPECT_TRUE(
            std::is_sorted(first, first + 3, [](const auto& a, const auto& b) { return a.KillCount > b.KillCount; }));
    }
    const auto percents = Controller::BuildTeamPercents(State());
    ASSERT_EQ(percents.size(), 2u);
    // The percentages are indexed by team number, not by rank: the winning team 1 is at index 1.
    EXPECT_NEAR(percents[1], 55.f, 0.01f);
}

TEST_F(TeamBattleResults, EqualSharesPutTheLowerTeamFirst) {
    Share(40.f, 40.f);
    const auto rows = Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().TeamId, 0);
}

TEST_F(TeamBattleResults, APlayerWhoLeftStaysInTheTeamTheyPlayedFor) {
    Share(20.f, 60.f);
    // A reference into the match state, so the changes made through it below are seen by each
    // later call of Rows.
    LeaderboardEntry& leaver = Board().Entries[0];
    // The team and the identity key are read while the entry still has its entity; once that is
    // cleared, the component can't be reached through it.
    const int team = State().Get<PlayerTeam>(leaver.PlayerEntity).TeamId;
    const std::string key = Controller::GetPlayerIdentityKey(leaver);
    // An entry without an entity stands for a player who has left; its row is then marked as
    // disconnected.
    leaver.PlayerEntity = {};

    const auto remembered = Rows({{key, team}});
    ASSERT_EQ(remembered.size(), 6u);
    const auto row = std::ranges::find_if(remembered, &GameResultEntry::IsDisconnected);
    ASSERT_NE(row, remembered.end());
    EXPECT_EQ(row->TeamId, team);
    EXPECT_FALSE(row->IsLocalPlayer);
    // Connected players come before the one who left.
    EXPECT_EQ(std::find_if(row, remembered.end(), [team](const auto& r) { return r.TeamId != team; }) - row,
              remembered.end() - row > 3 ? std::ptrdiff_t{1} : remembered.end() - row);

    // A game that never saw them in a team (it caught up through their whole stay, or polled before and after it)
    // still reads the team that the match kept for them.
    const auto unseen = Rows();
    ASSERT_EQ(unseen.size(), 6u) << "a game that never remembered the team lost the row";
    const auto kept = std::ranges::find_if(unseen, &GameResultEntry::IsDisconnected);
    ASSERT_NE(kept, unseen.end());
    EXPECT_EQ(kept->TeamId, team);

    // The entry's own TeamId is the last source for the team. With -1 there and no remembered
    // team, the leaver gets no row, which leaves 5 of 6.
    leaver.TeamId = -1;
    EXPECT_EQ(Rows().size(), 5u) << "somebody dealt no team is placed in none";
}

TEST(PartyMatchResults, ScoresRoundToWholePercentHalvesToEven) {
    // A half goes to the even neighbour: 42.5 becomes 42, while 43.5 becomes 44. Plain rounding up
    // would give 43 for the first.
    EXPECT_EQ(Controller::ZonePercentOf(42.5f), 42);
    EXPECT_EQ(Controller::ZonePercentOf(43.5f), 44);
    EXPECT_EQ(Online::TeamBattleResultsScreen::GetTeamPercentText({64.5f, 65.5f}, 0), "64%");
    EXPECT_EQ(Online::TeamBattleResultsScreen::GetTeamPercentText({64.5f, 65.5f}, 1), "66%");
    // A team index past the end of the list reads as 0% instead of reading outside the list.
    EXPECT_EQ(Online::TeamBattleResultsScreen::GetTeamPercentText({64.5f}, 3), "0%");
    EXPECT_EQ(Controller::GetTeamArea(nullptr, 7).Raw, 0);
}

// Makes a row with just what the place and podium rules need: a team, a local mark and a name.
GameResultEntry Row(int team, bool local = false) {
    GameResultEntry row;
    row.TeamId = team;
    row.IsLocalPlayer = local;
    row.Name = local ? "me" : "bot";
    return row;
}

TEST(PartyMatchResults, TheLocalPlayerCountsItsPlaceAmongPlayersOrTeams) {
    struct Case {
        const char* Name;
        std::vector<GameResultEntry> Rows;
        int Place;
        int Total;
    };
    // When all rows share one team number, the place is counted among players; with two teams it
    // is counted among teams. Team places follow the order of the rows, so team 1 is first when
    // its rows come first. A missing local player takes the last place, 4 of 4, and an empty list
    // gives 0 of 0.
    const std::vector<Case> cases{
        {"third of six", {Row(0), Row(0), Row(0, true), Row(0), Row(0), Row(0)}, 3, 6},
        {"missing, so last", {Row(0), Row(0), Row(0), Row(0)}, 4, 4},
        {"in the second team", {Row(0), Row(0), Row(0), Row(1), Row(1, true), Row(1)}, 2, 2},
        {"in the winning team", {Row(1, true), Row(1), Row(0), Row(0)}, 1, 2},
        {"nobody", {}, 0, 0},
    };
    for (const Case& test : cases) {
        const auto [place, total] = PartyModeEndState::ResolveTrophyPlace(test.Rows);
        EXPECT_EQ(place, test.Place) << test.Name;
        EXPECT_EQ(total, test.Total) << test.Name;
    }
}

TEST(PartyMatchResults, TheLocalWinnerStandsInTheMiddleOfTheDiorama) {
    std::vector<GameResultEntry> rows{Row(1), Row(1, true), Row(1), Row(0), Row(0)};
    // The result holds row indices, with the middle podium in the middle element. The local player
    // is row 1 of the winning team and takes it, with rows 0 and 2 at the sides.
    EXPECT_EQ(Online::TeamBattleResultsScreen::ArrangePodiums(rows), (std::array{0, 1, 2}));
    rows = {Row(1), Row(1), Row(1), Row(0, true), Row(0)};
    // The local player lost, so the best winner, row 0, takes the middle.
    EXPECT_EQ(Online::TeamBattleResultsScreen::ArrangePodiums(rows), (std::array{1, 0, 2}));
    rows = {Row(0), Row(1, true)};
    // The winning team has one row. The other podiums stay empty, marked -1, and are not filled
    // from the losing team.
    EXPECT_EQ(Online::TeamBattleResultsScreen::ArrangePodiums(rows), (std::array{-1, 0, -1}));
    EXPECT_EQ(Online::TeamBattleResultsScreen::ArrangePodiums({}), (std::array{-1, -1, -1}));
}

} // namespace
} // namespace Corvel
