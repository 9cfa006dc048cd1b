/*
 * Checks how a party waits for players who are expected back after a match. The coordinator keeps
 * an ordered list of expected players with the time each was added, and remembers who the original
 * host was. The poll checks that list over time: on the master it reports those who stay away too
 * long through a callback and broadcasts them, while on a guest it only waits. It ends when the
 * list is empty or its token is cancelled. A separate static rule uses a player's last seen time
 * between games.
 */
#include "engine/runtime/Time.h"
#include "online/party/PartyReturnCoordinator.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PartyReturn : public EngineTest {
protected:
    Ref<PartyReturnCoordinator> _return = MakeRef<PartyReturnCoordinator>();
};

TEST_F(PartyReturn, ExpectedPlayersKeepTheirOrderAndTheOriginalHostIsToldApart) {
    _return->SetOriginalHost("host");
    _return->AddExpectedPlayer("guest", 1.0);
    _return->AddExpectedPlayer("host", 2.0);
    // Adding a known player again renews the time but keeps the place, so the guest stays first.
    _return->AddExpectedPlayer("guest", 50.0);
    // An empty id is ignored.
    _return->AddExpectedPlayer("", 3.0);
    EXPECT_THAT(_return->ExpectedReturningPlayers(), ElementsAre("guest", "host"));
    EXPECT_TRUE(_return->IsOriginalHostExpected());

    // Added again at 50 s, the guest is not overdue at 160 s; the host, added at 2 s, is.
    EXPECT_THAT(_return->CollectGoneExpectedPlayers(160.0, PartyReturnCoordinator::ExpectedPlayerTimeoutSeconds),
                ElementsAre("host"));
    // The guest has now been away 121 s, past the limit that 110 s had not reached. The host is
    // reported again because collecting does not remove anybody.
    EXPECT_THAT(_return->CollectGoneExpectedPlayers(171.0, PartyReturnCoordinator::ExpectedPlayerTimeoutSeconds),
                ElementsAre("host", "guest"))
        << "walked from the last added";

    // Starts true, so that the false below shows the call wrote it.
    bool wasHost = true;
    EXPECT_TRUE(_return->RemoveExpectedPlayer("guest", wasHost));
    EXPECT_FALSE(wasHost);
    // The guest is already gone, so nothing is removed this time.
    EXPECT_FALSE(_return->RemoveExpectedPlayer("guest", wasHost));
    EXPECT_TRUE(_return->RemoveExpectedPlayer("host", wasHost));
    EXPECT_TRUE(wasHost);
    EXPECT_FALSE(_return->IsOriginalHostExpected());
}

TEST_F(PartyReturn, TheMastersPollGivesUpWhoStaysAwayTooLongAndAGuestsNever) {
    std::vector<std::string> removed;
    std::vector<std::vector<std::string>> broadcasts;
    bool isMaster = false;
    _return->AddExpectedPlayer("slow", Time::SinceStartup());
    // The poll does not drop players itself. The first callback has to remove them, as it does
    // here; otherwise the list would never become empty and the poll would not end. The second
    // callback is asked again while the poll runs, so a change of master takes effect without a
    // new poll.
    const Task<> poll = _return->PollExpectedPlayersActivityAsync(
        {}, PartyReturnCoordinator::ExpectedPlayerTimeoutSeconds,
        [&](const std::string& id) {
            removed.push_back(id);
            bool wasHost = false;
            _return->RemoveExpectedPlayer(id, wasHost);
        },
        [&] { return isMaster; }, [&](const std::vector<std::string>& ids) { broadcasts.push_back(ids); });
    EXPECT_TRUE(_return->IsPolling());
    // A second poll does not start while one runs.
    const Task<> second = _return->PollExpectedPlayersActivityAsync({}, 1.f, {}, {}, {});
    EXPECT_TRUE(second.IsCompleted());

    // Longer than the limit, so it is the guest role alone that keeps \"slow\" on the list.
    RunSeconds(130.f);
    EXPECT_THAT(removed, IsEmpty()) << "a guest gives nobody up";
    EXPECT_THAT(broadcasts, IsEmpty());

    isMaster = true;
    // Enough time for the poll to come round once more and find that this player is overdue and
    // the game is now master.
    RunSeconds(5.5f);
    EXPECT_THAT(removed, ElementsAre("slow"));
    EXPECT_THAT(broadcasts, ElementsAre(ElementsAre("slow")));
    EXPECT_TRUE(poll.IsCompleted()) << "nobody is left to wait for";
    EXPECT_FALSE(_return->IsPolling());
}

TEST_F(PartyReturn, WithinTheLimitTheMasterKeepsWaiting) {
    std::vector<std::vector<std::string>> broadcasts;
    _return->AddExpectedPlayer("friend", Time::SinceStartup());
    CancellationSource party;
    const Task<> poll = _return->PollExpectedPlayersActivityAsync(
        party.Token(), PartyReturnCoordinator::ExpectedPlayerTimeoutSeconds, [](const std::string&) {},
        [] { return true; }, [&](const std::vector<std::string>& ids) { broadcasts.push_back(ids); });
    // Stays just under the limit. The master still broadcasts in this time, but with empty lists.
    RunSeconds(116.f);
    EXPECT_THAT(_return->ExpectedReturningPlayers(), ElementsAre("friend"));
    ASSERT_FALSE(broadcasts.empty());
    EXPECT_TRUE(std::ranges::all_of(broadcasts, [](const auto& ids) { return ids.empty(); }));

    party.Cancel();
    // The poll notices the cancellation when frames run, not inside Cancel.
    RunFrames(2);
    EXPECT_TRUE(poll.IsCompleted());
    EXPECT_FALSE(_return->IsPolling()) << "a cancelled poll can start again";
}

TEST_F(PartyReturn, TheReturnLimitCountsFromTheLastSeenBetweenGames) {
    constexpr std::int64_t Now = 1'800'000'000;
    // Builds a playing status with the given last seen time; no value means that a status exists
    // but its time is unknown.
    const auto seen = [](std::optional<std::int64_t> lastSeen) {
        PlayerActivityStatus status = PlayerActivityStatus::CreatePlaying("room", "VovedAdezid");
        status.LastSeen = lastSeen;
        return std::optional(status);
    };
    const struct {
        int Players;
        std::optional<PlayerActivityStatus> Status;
        bool TimedOut;
    } cases[] = {
        {2, seen(Now - 121), true},     {2, seen(Now - 120), false}, {1, seen(Now - 500), false},
        {3, seen(std::nullopt), false}, {3, std::nullopt, false},
    };
    for (const auto& [players, status, timedOut] : cases) {
        EXPECT_EQ(PartyReturnCoordinator::HasBetweenGamesReturnTimedOut(players, status, Now), timedOut)
            << players << " players, last seen " << (status ? status->LastSeen.value_or(0) : -1);
    }
    EXPECT_FALSE(PartyReturnCoordinator::HasBetweenGamesReturnTimedOut(2)) << "no presence service";
}

} // namespace
} // namespace Corvel
