/*
 * Plays the party leaderboards through the running game against a test server, with rivals and
 * friends acting as separate peers, and checks the result in the services, on the screen and in
 * the balances. Most journeys open home, wait for the score to initialise, earn or submit trophies
 * and then look at the popup, the lobby button or the match results. Outages are staged by
 * stopping the server or by touching its SQLite file directly, which separates trophies that wait
 * for a later submission from those that are dropped. A second fixture drives the milestone
 * arithmetic alone, through the debug controller, with milestones switched on midway.
 */
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "flow/GameFlowController.h"
#include "flow/fsm/GameFSM.h"
#include "flow/states/PartyModeEndState.h"
#include "journeys/BackendJourney.h"
#include "online/lobby/results/PartyGameEndScreen.h"
#include "online/party/match/PartyModeGameplayController.h"
#include "online/views/results/TeamBattleResultsScreen.h"
#include "server/support/TestPeer.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/PartyLeaderboardsConfig.h"
#include "social/friends/FriendsService.h"
#include "social/leaderboards/LeaderboardService.h"
#include "social/partyleaderboards/PartyLeaderboardMilestonesService.h"
#include "social/partyleaderboards/PartyLeaderboardService.h"
#include "social/partyleaderboards/PartyLeaderboardsDebugController.h"
#include "social/partyleaderboards/popup/PartyLeaderboardsPopup.h"
#include "social/partyleaderboards/widgets/PartyLeaderboardsButton.h"
#include "social/partyleaderboards/widgets/TrophiesFlyAnimation.h"
#include "social/player/NakamaPlayerService.h"
#include "social/player/SkinInfo.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIScreenView.h"
#include "ui/kit/Kit.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Corvel {
namespace {

// Name is a plain pointer used for the device id and the profile, so give it a literal, and a
// different one for each rival in a list: two equal names would share one device id.
struct Rival {
    const char* Name;
    int Trophies;
    bool SameCountry;
};

// Each journey runs once per window size given at the bottom of the file, so its taps and
// expectations have to hold for both layouts.
class PartyLeaderboardsJourney : public BackendJourney, public testing::WithParamInterface<Vector2Int> {
protected:
    // The size and variant are set in the constructor because googletest runs it before SetUp and
    // the test body, and the parameter is already available here. Settings made later in a body,
    // such as with Configure, come before OpenHome for the same reason: the game should start with
    // them.
    PartyLeaderboardsJourney() {
        _screenSize = GetParam();
        ConfigureVariant("party-leaderboards");
    }

    // Looks the service up on each call instead of keeping a reference, so that a journey that
    // calls Relaunch reads the service that is registered afterwards.
    static PartyLeaderboardService& Party() { return *ServiceController::Get<PartyLeaderboardService>(); }
    static PartyLeaderboardMilestonesService& Milestones() {
        return *ServiceController::Get<PartyLeaderboardMilestonesService>();
    }

    // Blocks the journey, not the game: the wait polls the task while the game goes on, then hands
    // back a copy of the result. The task is held by reference only during the call, so passing a
    // temporary is fine.
    template <class T>
    T Await(const Task<T>& task) {
        _game->WaitUntil([&] { return task.IsCompleted(); });
        return task.Result();
    }

    /// Players of the server whose trophies are on the board before the player looks.
    void AddRivals(const std::vector<Rival>& rivals) {
        const auto skins = ServiceController::Get<SkinController>()->GetAllShopSkins();
        const std::string country = ServiceController::Get<NakamaPlayerService>()->CountryCode();
        for (std::size_t i = 0; i < rivals.size(); ++i) {
            Server::TestPeer peer = Peer(rivals[i].Name);
            // Steps through the shop skins by three and wraps, so neighbouring rivals tend to look
            // different: with 10 skins, the fifth rival (i = 4) takes index 12 % 10 = 2. The list
            // must not be empty, as its size is the divisor.
            peer.SetProfile(rivals[i].Name, SkinInfo::ToJson(skins.at((i * 3) % skins.size())->Id(), ""));
            // A foreign rival is put in "jp", so the country tab can only leave them out while the
            // player's own country code is something else.
            peer.SetCountry(rivals[i].SameCountry ? country : std::string("jp"));
            // Peers write to the server's board id "party-1", while the journeys ask the game's
            // LeaderboardService for "party_leaderboards". Both must lead to the same board for
            // the rivals to show up beside the player.
            peer.SubmitScore("party-1", rivals[i].Trophies);
        }
    }

    // The device id is derived from the name alone, so asking twice for the same name gives the
    // same device id.
    Server::TestPeer Peer(const std::string& name) const { return {_server.Url(), _server.Key(), "device-of-" + name}; }

    // Submits and waits until the game's own score has grown by the amount, so it can be called at
    // whatever total the player has. A failed assertion here leaves only this helper: the journey
    // carries on and fails at its next check.
    void EarnTrophies(int trophies) {
        const int before = Party().CurrentScore();
        Party().SubmitScore(trophies);
        ASSERT_TRUE(_game->WaitUntil([&] { return Party().CurrentScore() == before + trophies; }));
    }

    /// A picture for each size of the window.
    void Shot(std::string_view moment) { Look(fmt::format("{}x{}-{}", GetParam().x, GetParam().y, moment)); }

    // A part that is not found counts as hidden, so a false result alone doesn't prove that the
    // part exists. ActiveInHierarchy also makes it hidden when a parent is switched off.
    static bool Visible(const Handle<PartyLeaderboardsButton>& button, std::string_view part) {
        const Handle<Node> node = button->Owner().Find(part);
        return node && node->ActiveInHierarchy();
    }

    /// Another writer holds the server's database past the server's wait: an outage, in which the server takes no call
    /// that writes and answers that it is busy.
    class LockedDatabase {
    public:
        explicit LockedDatabase(const std::filesystem::path& file) {
            EXPECT_EQ(sqlite3_open(file.c_str(), &_database), SQLITE_OK);
            // EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first
            // statement that needs it. No row is changed, so the lock itself is the whole outage.
            EXPECT_EQ(sqlite3_exec(_database, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        // Ends the outage: the rollback releases the lock and leaves the server's rows as they
        // were. The order matters, as the transaction belongs to the connection that is closed
        // next.
        ~LockedDatabase() {
            sqlite3_exec(_database, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(_database);
        }
        // A copy would roll back and close the same connection a second time.
        // LockTheServersDatabase can still return one by value, because the returned temporary is
        // built directly in the caller's variable.
        LockedDatabase(const LockedDatabase&) = delete;
        LockedDatabase& operator=(const LockedDatabase&) = delete;

    private:
        sqlite3* _database = nullptr;
    };

    // Keep the result in a named variable: the outage lasts exactly as long as that object, and a
    // discarded one would end it on the same line.
    LockedDatabase LockTheServersDatabase() const { return LockedDatabase(_server.DataFolder() / "server.db"); }

    /// A fault in the server's own data that its handler of scores trips on: the server takes the call and fails it,
    /// and for all the game can tell the trophies may have landed.
    void BreakTheServersScores() const {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open((_server.DataFolder() / "server.db").c_str(), &database), SQLITE_OK);
        // The running server may be writing at this moment, so the connection waits up to 5000 ms
        // for its lock before giving up.
        sqlite3_busy_timeout(database, 5000);
        // Both triggers are needed, since a score can arrive as a new row or as a change to an
        // existing one. They are stored in the database file and outlive this connection, so score
        // writes keep failing afterwards. EXPECT rather than ASSERT lets the close below run even
        // if this statement fails.
        EXPECT_EQ(sqlite3_exec(database,
                               "CREATE TRIGGER broken_insert BEFORE INSERT ON scores "
                               "BEGIN SELECT RAISE(ABORT, 'a broken row'); END;"
                               "CREATE TRIGGER broken_update BEFORE UPDATE ON scores "
                               "BEGIN SELECT RAISE(ABORT, 'a broken row'); END;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(database);
        sqlite3_close(database);
    }

    // Returns whether the popup opened, which is false when the board can't be loaded. The extra
    // 1.5 seconds pass in both cases, so callers can tap or look straight away without catching
    // the popup halfway through its opening.
    bool OpenPopup() {
        const auto opened = PartyLeaderboardsPopup::TryOpenAsync({});
        const bool result = Await(opened);
        _game->Wait(1.5f);
        return result;
    }
};

// With 45 trophies the player has passed 1, 21 and 41, so three rewards wait and 61 is next. The
// journey visits the three tabs first, then claims in two steps: the bar's button opens the
// overlay, and the overlay's button pays.
TEST_P(PartyLeaderboardsJourney, TheBoardShowsTheRivalsAndTheMilestonesPayOnce) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Party().IsScoreInitialized(); }));
    EXPECT_EQ(Party().CurrentScore(), 0);
    // Mika's 61 and Odile's 44 stand on either side of the player's later 45, and Odile and Yumi
    // are from another country. That gives the World and Country tabs different rows to tell
    // apart.
    AddRivals({{"Mika", 61, true}, {"Odile", 44, false}, {"Bruno", 12, true}, {"Yumi", 7, false}});

    EarnTrophies(45);
    auto snapshot = Milestones().GetSnapshot();
    EXPECT_EQ(snapshot.ReachedMilestonesCount, 3) << "thresholds 1, 21 and 41";
    EXPECT_EQ(snapshot.NextMilestoneThreshold, 61);
    ASSERT_EQ(snapshot.ClaimableRewardsCount(), 3);

    ASSERT_TRUE(OpenPopup());
    EXPECT_EQ(CurrentPopup(), "PartyLeaderboardsPopup");
    ExpectTheDeclineInItsPanel(ServiceController::Get<UIController>()->CurrentPopup()->Owner(),
                               "Content/Panel/Decline");
    Shot("friends");
    Tap("World");
    _game->Wait(1.f);
    EXPECT_TRUE(Reaches("Mika"));
    EXPECT_TRUE(Shows("Odile"));
    Shot("world");
    Tap("Country");
    _game->Wait(1.f);
    EXPECT_TRUE(Reaches("Bruno"));
    EXPECT_FALSE(Shows("Odile")) << "another country";
    Shot("country");

    // The balances are read before the claim and compared as differences, so the amounts a new
    // player starts with don't matter to this journey.
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    const std::int64_t gems = Gems();
    Tap("MilestonesProgressBar/Row/Claim");
    _game->Wait(0.6f);
    Shot("claim");
    ExpectTheDeclineInItsPanel(ServiceController::Get<UIController>()->CurrentPopup()->Owner(),
                               "Content/ClaimRewardOverlay/Panel/Decline");
    // Writes the UI tree to the path in BOARDS_UI when that variable is set, and does nothing
    // otherwise. Opening the stream truncates the file, so with both window sizes in one run the
    // later size replaces the earlier one's dump.
    if (std::getenv("BOARDS_UI")) {
        std::ofstream(std::getenv("BOARDS_UI")) << _game->Ui().Dump(true);
    }
    Tap("ClaimRewardOverlay/Panel/Row[1]/Claim");
    _game->Wait(1.f);
    Shot("claiming");
    EXPECT_TRUE(Shows("Claimed!"));
    EXPECT_FALSE(Shows("Watch a video")) << "the video's offer stays up after the claim";
    _game->Wait(3.f);
    // Three rewards add up to two payouts of coins and one of gems: 2 x 1000 coins and 1 x 25
    // gems.
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + 2000) << "two of co_22";
    EXPECT_EQ(Gems(), gems + 25) << "one of ge_06";
    EXPECT_EQ(Milestones().ClaimableRewardsCount(), 0);
    Shot("claimed");

    // Nothing is claimable any more, so calling the service directly, past the overlay and its
    // buttons, must leave the balance alone.
    Milestones().ClaimAll(false, {});
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + 2000) << "nothing is paid twice";
}

// 25 trophies pass the milestones at 1 and 21, worth 1000 coins and 25 gems. A video closed early
// must leave both the balances and the two waiting rewards untouched; the second attempt, watched
// to its end, pays 2000 coins and 50 gems.
TEST_P(PartyLeaderboardsJourney, AWatchedVideoDoublesTheClaimAndAClosedOneLeavesItWaiting) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Party().IsScoreInitialized(); }));
    EarnTrophies(25);
    ASSERT_EQ(Milestones().ClaimableRewardsCount(), 2) << "co_22 and ge_06";
    ASSERT_TRUE(OpenPopup());
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    const std::int64_t gems = Gems();
    Tap("MilestonesProgressBar/Row/Claim");
    _game->Wait(0.6f);

    Tap("ClaimRewardOverlay/Panel/Row[1]/Multiply");
    _game->Wait(1.f);
    // One second in, the video is still playing, so this closes it before it has earned the
    // reward.
    _game->Tap("CloseAd");
    _game->Wait(0.5f);
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins) << "a video closed early pays nothing";
    EXPECT_EQ(Milestones().ClaimableRewardsCount(), 2);
    EXPECT_TRUE(Shows("ClaimRewardOverlay/Panel/Row[1]/Claim")) << "and the choice stays open";

    Tap("ClaimRewardOverlay/Panel/Row[1]/Multiply");
    // This time nobody taps CloseAd: the wait lets the video run out by itself. The shorter wait
    // after it is for the picture of the doubled reward.
    _game->Wait(3.5f);
    _game->Wait(1.2f);
    Shot("doubled");
    _game->Wait(3.f);
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + 2000);
    EXPECT_EQ(Gems(), gems + 50);
    EXPECT_EQ(Milestones().ClaimableRewardsCount(), 0);
}

// Three peers separate the cases: Mika is a friend with 61, Zed a friend with 0, and Stranger has
// 30 but is no friend. Stranger shares the player's country, so only friendship can explain the
// absence from this board.
TEST_P(PartyLeaderboardsJourney, FriendsWhoNeverScoredStillStandOnTheFriendsBoard) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Party().IsScoreInitialized(); }));
    const auto skins = ServiceController::Get<SkinController>()->GetAllShopSkins();
    const std::string country = ServiceController::Get<NakamaPlayerService>()->CountryCode();
    // Returns the peer because accepting a request and checking the ranking need the same identity
    // later. The skin follows the length of the name: "Mika" takes index 4 when there are more
    // than 4 skins.
    const auto add = [&](const std::string& name, int trophies) {
        Server::TestPeer peer = Peer(name);
        peer.SetProfile(name, SkinInfo::ToJson(skins.at(name.size() % skins.size())->Id(), ""));
        peer.SetCountry(country);
        peer.SubmitScore("party-1", trophies);
        return peer;
    };
    Server::TestPeer mika = add("Mika", 61);
    Server::TestPeer zed = add("Zed", 0);
    add("Stranger", 30);
    const auto friends = ServiceController::Get<FriendsService>();
    for (Server::TestPeer* peer : {&mika, &zed}) {
        // The request is awaited before the peer accepts, since there is nothing to accept until
        // the server has it.
        Await(friends->SendFriendRequest(peer->UserId(), {}, {{"source", "debugger"}}));
        peer->AcceptFriendRequest(Session().UserId());
    }
    // The acceptances were made by the peers, outside the game, so the friends list is fetched
    // again before it is counted and before the board is opened.
    Await(friends->UpdateFriendsList({}));
    ASSERT_EQ(friends->TotalFriendsCount(), 2);
    EarnTrophies(5);

    ASSERT_TRUE(OpenPopup());
    EXPECT_TRUE(Reaches("Zed"));
    EXPECT_TRUE(Shows("Mika"));
    EXPECT_FALSE(Shows("Stranger"));
    const auto view = Await(Party().FetchAsync(LeaderboardTab::Friends, {}));
    // The order is Mika with 61, the player with 5 and Zed with 0, so a friend without points
    // still takes a numbered place, the third.
    ASSERT_EQ(view.TopPlayers.size(), 3u);
    EXPECT_EQ(view.TopPlayers.back().Id, zed.UserId());
    EXPECT_EQ(view.TopPlayers.back().Points, 0);
    EXPECT_EQ(view.TopPlayers.back().PositionInRanking, 3);
    Shot("friends-board");
}

// Switching milestones off removes the bar and its Claim button but not the board: the title, the
// heading and the tabs have to work as before.
TEST_P(PartyLeaderboardsJourney, WithoutMilestonesTheBoardKeepsItsTitleAndItsFullHeight) {
    Configure(R"({"Corvel.Features.PartyLeaderboards.Config.PartyLeaderboardsConfig": {"MilestonesEnabled": false}})");
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Party().IsScoreInitialized(); }));
    AddRivals({{"Mika", 61, true}, {"Odile", 44, false}});
    EarnTrophies(12);
    ASSERT_TRUE(OpenPopup());
    EXPECT_TRUE(Shows("Party Trophies"));
    EXPECT_TRUE(Shows("Top players"));
    EXPECT_FALSE(Shows("MilestonesProgressBar/Row/Claim"));
    Tap("World");
    EXPECT_TRUE(Reaches("Odile"));
    Shot("no-milestones");
}

/// Trophies that cannot reach the server count all the same, and go with the next submission: nothing failed, and the
/// player is told of no failure; the bonus still waits to fly into the lobby's count.
TEST_P(PartyLeaderboardsJourney, TrophiesThatCannotReachTheServerCountWithoutAFailureToast) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Party().IsScoreInitialized(); }));
    // The bonus is set before the server goes, so that the later check can tell a bonus that was
    // kept from one that was never there.
    Party().SetPendingBonusTrophies(5);
    _server.Stop();
    Party().SubmitScore(9);
    // The wait is on the unsent points, not on the score: they show that the game has given up on
    // this attempt and put the 9 aside, which is when a failure toast would be due.
    ASSERT_TRUE(_game->WaitUntil(
        [] { return ServiceController::Get<LeaderboardService>()->GetUnsentPoints("party_leaderboards") == 9; }));
    EXPECT_FALSE(Reaches("Failed to submit your score.", 3.f));
    EXPECT_EQ(Party().PendingBonusTrophies(), 5);
    EXPECT_EQ(Party().CurrentScore(), 9);
}

/// A server whose database is out takes nothing and says that it is busy: the trophies count, wait without a word
/// of failure, bonus and all, and go with the next submission once the database is back.
TEST_P(PartyLeaderboardsJourney, TrophiesOfAnOutageGoWithTheNextSubmission) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Party().IsScoreInitialized(); }));
    Party().SetPendingBonusTrophies(5);
    const auto unsent = [] {
        return ServiceController::Get<LeaderboardService>()->GetUnsentPoints("party_leaderboards");
    };
    {
        // The lock lives until the end of this block, so the first submission meets a busy server
        // and the second, after the block, a working one.
        const auto locked = LockTheServersDatabase();
        Party().SubmitScore(9);
        ASSERT_TRUE(_game->WaitUntil([&] { return unsent() == 9; }));
        EXPECT_FALSE(Reaches("Failed to submit your score.", 3.f));
        EXPECT_EQ(Party().PendingBonusTrophies(), 5);
        EXPECT_EQ(Party().CurrentScore(), 9);
    }
    EXPECT_EQ(unsent(), 9) << "nothing sends them before the next submission";

    // The new 4 carries the waiting 9 along. The unsent count drops to 0 and the total becomes 9 +
    // 4 = 13, which is then read back from the server, because the game's own score would show 13
    // either way.
    Party().SubmitScore(4);
    ASSERT_TRUE(_game->WaitUntil([&] { return unsent() == 0; }));
    EXPECT_EQ(Party().CurrentScore(), 13);
    const auto board = Await(Party().FetchAsync(LeaderboardTab::World, {}));
    ASSERT_TRUE(board.Player.has_value());
    EXPECT_EQ(board.Player->Points, 13) << "the server holds both submissions, each once";
    EXPECT_FALSE(Shows("Failed to submit your score."));
    EXPECT_EQ(Party().PendingBonusTrophies(), 5);
}

/// The server took a submission and its answer was lost, as when its database's connection drops during the commit: the
/// game kept the trophies to send again, and then earned more that it could not send. Back in the game, the board's
/// answer names the submission that landed: its trophies count once, and only the later ones wait.
TEST_P(PartyLeaderboardsJourney, TrophiesOfASubmissionThatLandedUnansweredCountOnce) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Party().IsScoreInitialized(); }));
    // A real submission is made first so that the server holds a row with a genuine submission id,
    // which the lost answer can then be staged around.
    EarnTrophies(9);
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((_server.DataFolder() / "server.db").c_str(), &database), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "SELECT submission FROM scores", -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(database);
    // No rivals are added in this journey, so the first row is the player's own.
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The text belongs to the statement and is gone once it is finalized, so it is copied into a
    // string before the clean-up.
    const std::string landed = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(database);
    ASSERT_FALSE(landed.empty());

    // What the lost answer and the later outage left the game with.
    const auto& board = *ServiceController::Get<LeaderboardService>()->GetTrackedLeaderboard("party_leaderboards");
    // The stored values have to agree with each other: 13 unsent points, made up of 9 under the id
    // that landed and 4 under no id yet, and a local score of 13. The save must come before the
    // relaunch, which starts from what is stored.
    VandorStorage::SetInt(board.UnsentScoreKey, 13);
    VandorStorage::SetString("unsent_submissions_party_leaderboard_main", landed + ":9;:4");
    VandorStorage::SetInt(board.ScoreKey, 13);
    VandorStorage::Save();
    // Back in the game the kept trophies go at once, with the score that the board's answer leaves.
    Relaunch();
    ASSERT_TRUE(_game->WaitUntil(
        [] { return ServiceController::Get<LeaderboardService>()->GetUnsentPoints("party_leaderboards") == 0; }));
    // Sending the whole 13 again on top of the server's 9 would give 22. Recognising the landed id
    // removes its 9 from the queue, so only 4 are added.
    EXPECT_EQ(Party().CurrentScore(), 13) << "the 9 that landed and the 4 that waited, each once";
    const auto served = Await(Party().FetchAsync(LeaderboardTab::World, {}));
    ASSERT_TRUE(served.Player.has_value());
    EXPECT_EQ(served.Player->Points, 13);
}

/// A server that took the trophies and failed may have counted them: they are not sent again, and the toast says so.
TEST_P(PartyLeaderboardsJourney, TrophiesThatMayHaveLandedAreDroppedWithAToast) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Party().IsScoreInitialized(); }));
    Party().SetPendingBonusTrophies(5);
    // The server's failure is the game's error: one that no network or outage explains.
    ExpectErrors(1);
    // Broken only after the score has initialised, so the failure hits the submission and not the
    // first look at the board.
    BreakTheServersScores();
    Party().SubmitScore(9);
    EXPECT_TRUE(Reaches("Failed to submit your score."));
    // The opposite of the outage journeys, where the same 9 points and the bonus of 5 are kept:
    // here the bonus goes, nothing is left to send and the score falls back to 0.
    EXPECT_EQ(Party().PendingBonusTrophies(), 0);
    EXPECT_EQ(ServiceController::Get<LeaderboardService>()->GetUnsentPoints("party_leaderboards"), 0);
    EXPECT_EQ(Party().CurrentScore(), 0) << "the board's score, which the failed call did not change";
}

/// The rows of a finished party match: six players, the local one at `localIndex`, in teams of three when `teams`.
std::vector<GameResultEntry> MatchRows(std::size_t localIndex, bool teams, int humans) {
    std::vector<GameResultEntry> rows(6);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].Name = fmt::format("Player {}", i);
        rows[i].SkinId = "robot";
        rows[i].TeamId = teams ? static_cast<int>(i / 3) : 0;
        rows[i].IsLocalPlayer = i == localIndex;
        rows[i].IsRealPlayer = rows[i].IsLocalPlayer || static_cast<int>(i) < humans - 1;
        rows[i].Score = 60.f - static_cast<float>(i) * 10.f;
    }
    return rows;
}

// Ends three matches in a row through the game's state machine. The score carries over from one to
// the next, so the expected totals build on each other and the order of the matches matters.
TEST_P(PartyLeaderboardsJourney, TheEndOfAPartyMatchCreditsItsPlaceAndOpensItsResults) {
    Configure(R"({"Corvel.Features.PartyLeaderboards.Config.PartyLeaderboardsConfig": {"TrophyBonusAmount": 5}})");
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Party().IsScoreInitialized(); }));
    const auto end = [](std::vector<GameResultEntry> rows, MultiplayerGameMode mode, bool credits = true) {
        auto properties = std::make_shared<PartyModeEndStateProperties>();
        // Must be asked before the rows are moved into the properties on the next line, which
        // leaves `rows` without dependable contents.
        properties->IsOnlineGame = PartyModeGameplayController::IsOnlineGame(rows);
        properties->Leaderboard = std::move(rows);
        properties->GameMode = mode;
        properties->CreditsTrophies = credits;
        // The first team leads with 55 to 30, which makes the local player's team, the second one,
        // the losing side in the team battle.
        properties->TeamPercents = {55.f, 30.f};
        ServiceController::Get<GameFlowController>()->GameFsm().SwitchToState<PartyModeEndState>(std::move(properties));
    };

    // Third of six, alone with bots: 7 trophies and no bonus.
    end(MatchRows(2, false, 1), MultiplayerGameMode::PaintBrawl);
    ASSERT_TRUE(_game->WaitUntil([] { return Party().CurrentScore() == 7; }));
    EXPECT_TRUE(_game->WaitUntil([] {
        return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyGameEndScreen>());
    }));
    EXPECT_EQ(Party().PendingBonusTrophies(), 0);

    // In the second of two teams, with a friend: the last place's 3, and the bonus of an online game.
    end(MatchRows(4, true, 2), MultiplayerGameMode::TeamBattle);
    ASSERT_TRUE(_game->WaitUntil([] { return Party().CurrentScore() == 7 + 3 + 5; }));
    EXPECT_TRUE(_game->WaitUntil([] {
        return static_cast<bool>(
            ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::TeamBattleResultsScreen>());
    }));
    // The 5 are already part of the total of 15. The pending amount only keeps aside what is still
    // to be shown flying in, and adding it to the score would count it twice.
    EXPECT_EQ(Party().PendingBonusTrophies(), 5);
    // Past the cross-fade from the brawl's results, which this journey opened just before.
    _game->Wait(1.f);
    Shot("team-results");

    // A replay of that match shows its results again, and credits nothing more.
    end(MatchRows(4, true, 2), MultiplayerGameMode::TeamBattle, /*credits=*/false);
    // Nothing is expected to change, so there is no condition to wait for: the three seconds give
    // a mistaken credit time to arrive before the totals are compared.
    _game->Wait(3.f);
    EXPECT_EQ(Party().CurrentScore(), 7 + 3 + 5);
    EXPECT_EQ(Party().PendingBonusTrophies(), 5);
    EXPECT_TRUE(ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::TeamBattleResultsScreen>());
}

TEST_P(PartyLeaderboardsJourney, AFailedCreditIsToldOverTheResults) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Party().IsScoreInitialized(); }));
    ExpectErrors(1);
    // The score writes fail before the match ends, so the credit fails while the results are
    // opening, which is when the toast and the screen change compete.
    BreakTheServersScores();
    auto properties = std::make_shared<PartyModeEndStateProperties>();
    properties->Leaderboard = MatchRows(2, false, 1);
    properties->GameMode = MultiplayerGameMode::PaintBrawl;
    properties->CreditsTrophies = true;
    ServiceController::Get<GameFlowController>()->GameFsm().SwitchToState<PartyModeEndState>(std::move(properties));
    ASSERT_TRUE(_game->WaitUntil([] {
        return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyGameEndScreen>());
    }));
    // Long enough to read, after the screen change that once took it away as it came, and only once.
    constexpr float Step = 0.1f;
    int appearances = 0;
    float shownSeconds = 0.f;
    bool wasShown = false;
    // Samples the screen every 0.1 seconds for 15 seconds. An appearance is a change from hidden
    // to shown, so a toast that stays up counts once and one that comes back counts twice. Each
    // sample that sees it adds 0.1 seconds, so the 2 seconds asked for below take about 20
    // samples.
    for (float waited = 0.f; waited < 15.f; waited += Step) {
        const bool isShown = Shows("Servers are busy. Failed to submit your score.");
        appearances += isShown && !wasShown ? 1 : 0;
        shownSeconds += isShown ? Step : 0.f;
        // The window of half a step around 1 second matches a single sample, so at most one
        // picture is taken; comparing for equality would be unreliable with a sum of float steps.
        if (isShown && std::abs(waited - 1.f) < Step / 2.f) {
            Shot("failed-credit");
        }
        wasShown = isShown;
        _game->Wait(Step);
    }
    EXPECT_EQ(appearances, 1);
    EXPECT_GE(shownSeconds, 2.f) << "too short to read";
}

TEST_P(PartyLeaderboardsJourney, ABoardThatCannotBeReachedClosesThePopupWithAToast) {
    // Stopped before home opens, so the game has had no chance to load a board earlier, and there
    // is no initialised score to wait for.
    _server.Stop();
    OpenHome();
    ExpectErrors(1);
    EXPECT_FALSE(OpenPopup());
    EXPECT_TRUE(Reaches("Could not load leaderboard."));
    EXPECT_EQ(CurrentPopup(), "");
    Shot("unreachable");
}

// A locked button and an unreachable server both keep the popup closed, but for different reasons.
// With the server away the player's trophies are unknown, so the tap must report the connection
// and not the hint about winning trophies.
TEST_P(PartyLeaderboardsJourney, WithTheServerAwayTheLobbyButtonSaysSoRatherThanAskForTrophies) {
    _server.Stop();
    OpenHome();
    Node& screen = ServiceController::Get<UIController>()->CurrentScreen()->Content();
    const auto button = PartyLeaderboardsButton::Build(screen);
    Kit::Place(button->Owner()).At(Anchor::Left, 60.f, 0.f);
    _game->Wait(0.5f);
    Tap("PartyLeaderboardsButton/Trophies");
    EXPECT_TRUE(Reaches("No connection!"));
    EXPECT_FALSE(Shows("Win trophies by playing"));
    EXPECT_EQ(CurrentPopup(), "");
    Shot("offline-button");
}

// Follows the button through its states: locked at 0 trophies, a dot once there are some, and the
// milestone indicator after the board has been opened. The dot hides the indicator while both are
// due, although a reward is already waiting.
TEST_P(PartyLeaderboardsJourney, TheLobbyButtonUnlocksWithTheFirstTrophyAndItsDotGoesOnTheFirstOpening) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Party().IsScoreInitialized(); }));
    Node& screen = ServiceController::Get<UIController>()->CurrentScreen()->Content();
    const auto button = PartyLeaderboardsButton::Build(screen);
    Kit::Place(button->Owner()).At(Anchor::Left, 60.f, 0.f);
    _game->Wait(0.5f);
    EXPECT_TRUE(Visible(button, "Lock"));
    Tap("PartyLeaderboardsButton/Trophies");
    EXPECT_TRUE(Reaches("Win trophies by playing"));
    EXPECT_EQ(CurrentPopup(), "");

    int badgeChanges = 0;
    // Subscribed before the trophies are earned, so the count covers the whole way from locked to
    // opened.
    Party().OnBadgeStateChanged.Subscribe(button.Get(), [&badgeChanges](bool) { ++badgeChanges; });
    EarnTrophies(5);
    _game->Wait(3.f);
    EXPECT_FALSE(Visible(button, "Lock"));
    EXPECT_TRUE(Visible(button, "BadgeDot"));
    EXPECT_FALSE(Visible(button, "MilestoneIndicator")) << "the dot comes first";
    Shot("button");
    Tap("PartyLeaderboardsButton/Trophies");
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "PartyLeaderboardsPopup"; }, 5.f));
    EXPECT_TRUE(Party().BadgeAcknowledged());
    // Opening the popup has acknowledged the badge already. This second call must raise no further
    // event, which is why the count stays at 1.
    Party().AcknowledgeBadge();
    EXPECT_EQ(badgeChanges, 1) << "acknowledged once";
    ServiceController::Get<UIController>()->CloseCurrentPopup();
    _game->Wait(1.f);
    EXPECT_FALSE(Visible(button, "BadgeDot"));
    EXPECT_TRUE(Visible(button, "MilestoneIndicator")) << "one reward waits, at 1 trophy";
    Shot("button-claimable");
}

// The counter has 50 trophies to cover, from 10 to 60, but at most 30 particles to do it with. One
// trophy for each takes it from 11 to 40, and the remaining 20 come with the closing value of 60.
TEST_P(PartyLeaderboardsJourney, FlyingTrophiesCountUpAndEndAtTheTotal) {
    OpenHome();
    Node& screen = ServiceController::Get<UIController>()->CurrentScreen()->Content();
    const auto button = PartyLeaderboardsButton::Build(screen);
    Kit::Place(button->Owner()).At(Anchor::Left, 60.f, 0.f);
    const auto from = Kit::Group(screen, "From").Size(10.f).On(Anchor::Center, 200.f, -400.f);
    const auto fly = TrophiesFlyAnimation::Build(screen, button->FlyTarget().Owner());
    std::vector<int> ticks;
    fly->SetCounterTick([&ticks](int value) { ticks.push_back(value); });
    _game->Wait(0.2f);

    fly->SetCounterValuesToAnimate(10, 60);
    const auto flight = fly->PlayAsync(from, &button->FlyTarget(), 10, 60, {});
    _game->Wait(0.4f);
    Shot("flight");
    ASSERT_TRUE(_game->WaitUntil([&] { return flight.IsCompleted(); }, 10.f));
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.front(), 11);
    EXPECT_EQ(ticks.back(), 60) << "the last arrival gives the end value";
    EXPECT_EQ(std::ranges::count_if(ticks, [](int tick) { return tick <= 40; }), 30) << "30 particles at most";

    ticks.clear();
    // With equal start and end there is nothing to fly: the task is complete as soon as it is
    // returned, and the counter still gets its final value, once.
    const auto still = fly->PlayAsync(from, &button->FlyTarget(), 60, 60, {});
    EXPECT_TRUE(still.IsCompleted());
    EXPECT_EQ(ticks, std::vector<int>{60});
}

/// The milestone road as the popup's bar replays it, and the debug section that moves it.
class PartyMilestonesJourney : public BackendJourney {
protected:
    PartyMilestonesJourney() {
        ConfigureVariant("party-leaderboards");
        // Milestones start switched off so that the player can gather trophies before the road
        // takes its first look at them; the journey turns them on itself.
        Configure(
            R"({"Corvel.Features.PartyLeaderboards.Config.PartyLeaderboardsConfig": {"MilestonesEnabled": false}})");
    }

    static PartyLeaderboardService& Party() { return *ServiceController::Get<PartyLeaderboardService>(); }
    static PartyLeaderboardMilestonesService& Milestones() {
        return *ServiceController::Get<PartyLeaderboardMilestonesService>();
    }

    // Moves to an absolute total through the debug controller, because a plain submission can only
    // be used to add: going from 186 to 0 writes -186. The task is let go, and the wait on the
    // score takes its place.
    void SetTrophies(int trophies) {
        const int delta = trophies - Party().CurrentScore();
        ServiceController::Get<PartyLeaderboardsDebugController>()->WriteTrophyDeltaAsync(delta).Forget();
        ASSERT_TRUE(_game->WaitUntil([&] { return Party().CurrentScore() == trophies; }));
    }
};

TEST_F(PartyMilestonesJourney, TheRoadStartsWhereTheTrophiesStandAndTheBarReplaysAtMostFiveFills) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Party().IsScoreInitialized(); }));
    SetTrophies(35);
    EXPECT_FALSE(Milestones().IsEnabled());
    EXPECT_EQ(Milestones().GetSnapshot().ReachedMilestonesCount, 0);

    FeatureManager::Configuration().PartyLeaderboards.Config().MilestonesEnabled = true;
    // The flag alone moves nothing; this refresh is the first look that fixes the start of the
    // road at the current 35, so the first threshold is 35 + 1 = 36 and the trophies earned before
    // count for no milestone.
    Milestones().RefreshReachedMilestones();
    auto snapshot = Milestones().GetSnapshot();
    EXPECT_EQ(snapshot.NextMilestoneThreshold, 36) << "the road starts at the trophies of its first look";
    EXPECT_EQ(Milestones().GetLastSeenState(), std::pair(0, 35));

    // Eight thresholds, twenty apart, end exactly here: 36, 56, 76 and so on up to 176. Standing
    // on a threshold counts as reaching it.
    SetTrophies(36 + 20 * 7);
    snapshot = Milestones().GetSnapshot();
    EXPECT_EQ(snapshot.ReachedMilestonesCount, 8);
    // The player last saw 0 reached and now has 8, but only five fills may play. The plan
    // therefore starts at 8 - 5 = 3 reached, anchored at the third threshold, 76, and lists the
    // five thresholds to fill plus the next one, 196.
    auto plan = Milestones().BuildAnimationPlan(5);
    EXPECT_EQ(plan.StartingReachedCount, 3);
    EXPECT_EQ(plan.FillCount(), 5);
    EXPECT_EQ(plan.StartingProgress, 0.f) << "the fills before the last five are skipped";
    EXPECT_EQ(plan.AnchorTrophies, 76);
    EXPECT_EQ(plan.MilestoneThresholds, (std::vector<int>{96, 116, 136, 156, 176, 196}));
    EXPECT_EQ(plan.EndingClaimableCount, 8);
    EXPECT_EQ(plan.Rewards.size(), 6u);

    // Records the current state as seen, so the next plan starts at 176 with nothing left to fill.
    // Moving to 186 then only shifts the bar within one stretch: (186 - 176) / 20 = 0.5.
    Milestones().CommitLastSeenState();
    SetTrophies(186);
    plan = Milestones().BuildAnimationPlan(5);
    EXPECT_EQ(plan.FillCount(), 0);
    EXPECT_FLOAT_EQ(plan.StartingProgress, 0.f);
    EXPECT_FLOAT_EQ(plan.EndingProgress, 0.5f);
    EXPECT_EQ(plan.AnchorTrophies, 176);

    Milestones().SetClaimedMilestonesCount(3);
    // Asks for 3 - 10 = -7 claimed milestones, which is held at 0; the 99 further down is held at
    // the 8 reached.
    Milestones().SetClaimedMilestonesCount(Milestones().GetSnapshot().ClaimedMilestonesCount - 10);
    EXPECT_EQ(Milestones().GetSnapshot().ClaimedMilestonesCount, 0);
    Milestones().SetClaimedMilestonesCount(99);
    EXPECT_EQ(Milestones().GetSnapshot().ClaimedMilestonesCount, 8) << "never above the reached count";

    // A reset begins a new road at the present total, so with 186 trophies the next threshold is
    // 187 and nothing counts as reached.
    Milestones().ResetAllMilestones();
    EXPECT_EQ(Milestones().GetSnapshot().NextMilestoneThreshold, 187);
    EXPECT_EQ(Milestones().GetSnapshot().ReachedMilestonesCount, 0);

    // Dropping to 0 restarts the road by itself, without a reset, and brings back the thresholds
    // of a new player, 1 and then 21. With 9 trophies one of them is passed.
    SetTrophies(0);
    snapshot = Milestones().GetSnapshot();
    EXPECT_EQ(snapshot.NextMilestoneThreshold, 1) << "a board back at 0 starts the road again";
    SetTrophies(9);
    EXPECT_EQ(Milestones().GetSnapshot().ReachedMilestonesCount, 1);
    EXPECT_EQ(Milestones().GetSnapshot().NextMilestoneThreshold, 21);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PartyLeaderboardsJourney, testing::Values(Vector2Int{540, 960}, Vector2Int{1080, 2400}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             // googletest accepts only letters, digits and underscores in these
                             // names and needs them to be distinct, so the size is written as
                             // 540x960.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
} // namespace Corvel
