/*
 * Runs whole lockstep sessions in one process and checks what clients, relay and recordings make
 * of them. Join gives a client its own simulated link to the one shared relay, while Start alone
 * makes a client with no link, for replays and snapshots. Nothing moves until RunSeconds does: it
 * steps links, relay and clients by one tick at a time, so a test sets up its cut, goodbye or bad
 * packet between two runs. Afterwards the tests compare verified frames, recorded checksums, event
 * counts and the relay's own state. Two tests also drive a link's client end by hand, with no
 * runner behind it.
 */
#include "online/lockstep/session/InputRelay.h"
#include "online/simulation/model/Commands.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/support/SimulatedLink.h"
#include "online/simulation/support/SimulationTest.h"

#include <deque>

namespace Corvel::Simulation {
namespace {

using namespace Lockstep;
using enum MultiplayerGameMode;

constexpr Microseconds Millisecond = 1000;

/// A runner whose player drives in loops, and what it was told.
struct Client {
    // The handlers capture this, so a Client must stay where it was built. The fixture keeps
    // clients in a deque and builds them in place for that reason.
    explicit Client(SessionArguments arguments) : Runner(std::move(arguments)) {
        EventDispatcher& events = Runner.Events();
        Subscriptions = {
            events.Subscribe<CallbackPollInput>(
                [](const auto& poll) { poll.SetInput(LoopingInput(poll.Slot, poll.Tick)); }),
            events.Subscribe<EventOnPlayerDeath>([this](const auto&) { ++Deaths; }),
            events.Subscribe<EventPredictedZoneClose>(
                [this](const auto& close) { PredictedCloses.emplace_back(close.PredictedFrame, close.Trail); }),
            events.Subscribe<CallbackChecksumError>([this](const auto& error) { DesyncTick = error.Tick; }),
        };
    }

    // Dereferences without a check, so it is for runners that have a verified frame.
    Frame& Verified() const { return *MatchGame::VerifiedFrame(Runner); }

    // Cuts the recording to its first count reports, so that clients that ran for different
    // lengths can be compared: 23 reports and a count of 21 keep the first 21. A shorter recording
    // fails the expectation, and the resize then pads it with zeros so the test can go on. It
    // reads the recording that Start switches on.
    std::vector<std::uint64_t> Checksums(std::size_t count) const {
        std::vector<std::uint64_t> checksums;
        for (const auto& report : Runner.Recording()->Checksums) {
            checksums.push_back(report.Checksum);
        }
        EXPECT_GE(checksums.size(), count);
        checksums.resize(count);
        return checksums;
    }

    SessionRunner Runner;
    // Declared after Runner and so destroyed before it: the subscriptions end while the dispatcher
    // they came from still exists.
    std::vector<EventSubscription> Subscriptions;
    int Deaths = 0;
    // Frame and trail of each predicted close. The same pair twice means that one close was
    // announced again.
    std::vector<std::pair<int, Entity>> PredictedCloses;
    // Stays empty until a checksum error is reported; a later report overwrites an earlier one.
    std::optional<int> DesyncTick;
};

class Session : public SimulationTest {
protected:
    /// The users whom `Join` names, the first `count` of them.
    static std::vector<std::string> Users(std::size_t count) {
        std::vector<std::string> users;
        for (std::size_t human = 0; human < count; ++human) {
            users.push_back(fmt::format("user {}", human));
        }
        return users;
    }

    // Joining again with the same number gives the same user name a new link and a new client,
    // which is how the tests rejoin; the old client keeps its index. A number past the sample's
    // humans wraps around for the player only: with three humans, number 3 joins as "user 3" with
    // the first human's player.
    Client& Join(const SampleMatch& sample, std::size_t human, LinkQuality quality = {}) {
        SimulatedLink& link = links.emplace_back(quality, static_cast<int>(links.size()));
        relay.Attach(fmt::format("user {}", human), link.RelayEnd());
        SessionArguments arguments = sample.Arguments();
        arguments.Link = link.ClientEnd();
        return Start(std::move(arguments), sample.Humans[human % sample.Humans.size()]);
    }

    Client& Start(SessionArguments arguments, const RuntimePlayer& player = {}) {
        arguments.RecordsReplay = true;
        Client& client = clients.emplace_back(std::move(arguments));
        client.Runner.AddPlayer(player.Encode());
        return client;
    }

    // Each of the 60 steps per second goes links, relay, clients, so the relay sees what a link
    // delivered in that same step, and clients run after the relay has answered. Clients without a
    // link advance too.
    void RunSeconds(int seconds) {
        for (int tick = 0; tick < seconds * 60; ++tick) {
            std::ranges::for_each(links, [](SimulatedLink& link) { link.Advance(TickTime); });
            relay.Update(TickTime);
            std::ranges::for_each(clients, [](Client& client) { client.Runner.Update(TickTime); });
        }
    }

    // Deques, because Join, Start and the tests hold references to elements while more are added
    // at the end. Destruction runs backwards: clients first, then the relay, then the links that
    // both used.
    std::deque<SimulatedLink> links;
    InputRelay relay;
    std::deque<Client> clients;
};

class SessionOfMode : public Session, public testing::WithParamInterface<MultiplayerGameMode> {};

TEST_P(SessionOfMode, LaggingClientsARejoinAndAReplayAllAgree) {
    constexpr std::size_t Humans = 6;
    constexpr std::size_t ChecksumCount = 21;
    relay = InputRelay({.ExpectedUsers = Users(Humans)});
    SampleMatch sample({.Mode = GetParam(),
                        .Humans = Humans,
                        .Bots = GetParam() == TeamBattle ? 0 : 3,
                        .Seconds = 15,
                        .ArenaSize = 18});
    for (std::size_t human = 0; human < Humans; ++human) {
        // Each member draws a seed of its own, and the relay settles on the first.
        ++sample.Config.Seed;
        // Links get worse with the number: client 0 has a perfect one, client 5 has 250 ms delay,
        // 50 ms jitter and 10 percent loss.
        const auto lag = static_cast<Microseconds>(human);
        Join(sample, human,
             {.Delay = lag * 50 * Millisecond, .Jitter = lag * 10 * Millisecond, .LossPercent = human * 2});
    }
    RunSeconds(10);
    // Read before the cut, to compare with the slot that the rejoined client is given.
    const PlayerSlot lostSlot = clients[3].Runner.LocalPlayer();
    links[3].Cut();
    RunSeconds(3);
    EXPECT_EQ(clients[3].Runner.State(), SessionState::Disconnected);
    // Becomes clients[6]; the cut runner stays as clients[3].
    const Client& rejoined =
        Join(sample, 3, {.Delay = 120 * Millisecond, .Jitter = 40 * Millisecond, .LossPercent = 3});
    // Brings the run to 24 seconds for a 15-second match, so that slow clients and the rejoined
    // one have time to reach its end.
    RunSeconds(11);

    EXPECT_EQ(rejoined.Runner.LocalPlayer(), lostSlot);
    EXPECT_FALSE(relay.DesyncTick());
    const Client& first = clients.front();
    EXPECT_GT(first.Deaths, 0);
    for (Client& client : clients) {
        // This runner stopped at the cut, so its recording and counts end early. The rejoined
        // client is not excused: it must match from the first checksum and count the deaths from
        // before it came back.
        if (&client == &clients[3]) {
            continue;
        }
        EXPECT_TRUE(client.Verified().IsMatchFinished());
        EXPECT_EQ(client.Checksums(ChecksumCount), first.Checksums(ChecksumCount));
        EXPECT_EQ(client.Deaths, first.Deaths) << "a synced event comes exactly once";
        // Sorting puts equal pairs side by side, which is what adjacent_find needs to spot a
        // repeat.
        std::ranges::sort(client.PredictedCloses);
        EXPECT_EQ(std::ranges::adjacent_find(client.PredictedCloses), client.PredictedCloses.end());
    }
    // Without any predicted close on the slowest link, the search for repeats would have nothing
    // to look at there.
    EXPECT_FALSE(clients[5].PredictedCloses.empty());

    // Even the slowest client's input gets there in time for its own tick.
    const ReplayRecord record = ReplayRecord::Decode(first.Runner.Recording()->Encode());
    const PlayerSlot slowest = clients[5].Runner.LocalPlayer();
    int late = 0;
    // Tick 1 is stored at index 0, hence the minus one. The loop covers 900 ticks, of which fewer
    // than 15 may hold another code than the one the client's player gave.
    for (int tick = 300; tick < 1200; ++tick) {
        late += record.Ticks[static_cast<std::size_t>(tick - 1)].CodeOf(slowest) != LoopingInput(slowest, tick) ? 1 : 0;
    }
    EXPECT_LT(late, 15);

    SessionArguments arguments = sample.Arguments();
    arguments.Replay = record;
    Client& replay = Start(std::move(arguments));
    // A replay has no link and can be run alone, in steps of a second. Without the check for
    // Failed, a replay that breaks would keep this loop going forever.
    while (replay.Runner.State() != SessionState::ReplayEnded && replay.Runner.State() != SessionState::Failed) {
        replay.Runner.Update(OneSecond);
    }
    EXPECT_EQ(replay.Checksums(ChecksumCount), first.Checksums(ChecksumCount));
    EXPECT_FALSE(replay.DesyncTick);
}

INSTANTIATE_TEST_SUITE_P(Modes, SessionOfMode, testing::Values(PaintBrawl, TeamBattle));

TEST_F(Session, TheRelayReportsAClientThatWentAstray) {
    const SampleMatch sample({.Humans = 2, .Bots = 0});
    Join(sample, 0);
    Client& astray = Join(sample, 1);
    RunSeconds(2);
    // Draws one number on this client only, which moves its generator on and makes its state
    // differ from the other's from here.
    astray.Verified().Rng().Next();
    RunSeconds(2);
    EXPECT_TRUE(TakeError("checksums"));
    EXPECT_TRUE(relay.DesyncTick());
    // The client that did nothing wrong is told of the same tick as the relay found.
    EXPECT_EQ(clients[0].DesyncTick, relay.DesyncTick());
}

/// The history that the relay keeps for rejoiners has a bound: a member whose commands would pass it is let go,
/// well before the match's hour is up.
TEST_F(Session, AMemberWhoseCommandsOutgrowTheHistoryIsLetGo) {
    SimulatedLink& link = links.emplace_back(LinkQuality{}, 0);
    relay.Attach("flooder", link.RelayEnd());
    const auto flooder = link.ClientEnd();
    // Plays the client by hand: a hello, then a request for a player, before the commands begin.
    flooder->Send(Protocol::Encode(Protocol::Hello{.Session = {.UpdateFPS = 60, .PlayerCount = 2}}));
    flooder->Send(Protocol::Encode(Protocol::ClientUpdate{.Requests = {Protocol::AddPlayerRequest{{1}}}}));

    std::uint32_t acknowledged = 0;
    std::optional<std::string> dismissal;
    const Bytes command(Protocol::MaxPayloadBytes, 7);
    // The bound is 20,000 ticks, about five and a half minutes at 60 a second, so a relay that
    // never lets go fails the test instead of hanging it.
    for (int tick = 1; tick <= 20'000 && !dismissal; ++tick) {
        link.Advance(TickTime);
        relay.Update(TickTime);
        while (const auto bytes = flooder->Receive()) {
            const auto packet = Protocol::DecodeRelayPacket(*bytes);
            if (const auto* update = packet ? std::get_if<Protocol::RelayUpdate>(&*packet) : nullptr) {
                acknowledged = update->RequestsReceived;
            } else if (const auto* dismissed = packet ? std::get_if<Protocol::Dismissal>(&*packet) : nullptr) {
                dismissal = dismissed->Reason;
            }
        }
        // Requests are numbered from the count that the relay last reported, so the stream goes on
        // from there without a gap.
        Protocol::ClientUpdate update{.SentAt = tick * TickTime, .FirstRequest = acknowledged};
        update.Requests.assign(Protocol::MaxRequestsPerPacket / 2, Protocol::CommandRequest{command});
        flooder->Send(Protocol::Encode(update));
    }
    EXPECT_EQ(dismissal, "Too many commands");
    // Over 66 seconds of match must pass first, so a limit that strikes too early fails as well.
    EXPECT_GT(relay.ConfirmedTick(), 4'000);
}

TEST_F(Session, LeaversGoAtOnceAndTheLostAfterTheRejoinWindow) {
    relay = InputRelay({.ExpectedUsers = Users(3), .RejoinWindow = 3 * OneSecond});
    const SampleMatch sample({.Humans = 3, .Bots = 0});
    // The fourth, "user 3", is not among the three expected users and must be turned away.
    for (std::size_t human = 0; human < 4; ++human) {
        Join(sample, human);
    }
    // Bots have a PlayerLink too, so this counts humans only because the sample has no bots.
    const auto playerCount = [&] { return clients[0].Verified().Filter<PlayerLink>().Collect().size(); };
    RunSeconds(1);
    EXPECT_EQ(playerCount(), 3u);
    EXPECT_EQ(clients[3].Runner.State(), SessionState::Disconnected) << "the match is full";

    clients[1].Runner.Shutdown();
    links[2].Cut();
    RunSeconds(1);
    EXPECT_EQ(playerCount(), 2u);
    // Four seconds have now passed since the cut, more than the window of three. A second after
    // it, the lost player was still counted.
    RunSeconds(3);
    EXPECT_EQ(playerCount(), 1u);
    EXPECT_FALSE(relay.IsAbandoned());
    clients[0].Runner.Shutdown();
    RunSeconds(1);
    EXPECT_TRUE(relay.IsAbandoned());
}

/// A match that its last players leave by saying goodbye is over at once, though a member who dropped out of it
/// earlier could still rejoin: the room's next match must not run into it. Members who all drop, as a cut line drops
/// them, are waited for, even when one had quit before.
TEST_F(Session, AMatchItsPlayersLeftIsOverWhoeverDroppedOutBefore) {
    // The window is far longer than the few seconds run after each cut, so no result below can
    // come from its running out.
    relay = InputRelay({.ExpectedUsers = Users(3), .RejoinWindow = 20 * OneSecond});
    const SampleMatch sample({.Humans = 3, .Bots = 0});
    for (std::size_t human = 0; human < 3; ++human) {
        Join(sample, human);
    }
    RunSeconds(1);
    links[1].Cut();
    RunSeconds(1);
    clients[0].Runner.Shutdown();
    RunSeconds(1);
    EXPECT_FALSE(relay.IsAbandoned()) << "one still plays";
    clients[2].Runner.Shutdown();
    RunSeconds(1);
    EXPECT_TRUE(relay.IsAbandoned()) << "the dropped member's seat keeps a finished match";

    relay = InputRelay({.ExpectedUsers = Users(3), .RejoinWindow = 20 * OneSecond});
    clients.clear();
    // Starts the numbering again, so that links[1] and clients[1] belong to the same member as
    // before.
    links.clear();
    for (std::size_t human = 0; human < 3; ++human) {
        Join(sample, human);
    }
    RunSeconds(1);
    clients[0].Runner.Shutdown();
    RunSeconds(1);
    links[1].Cut();
    links[2].Cut();
    RunSeconds(2);
    EXPECT_FALSE(relay.IsAbandoned()) << "the dropped may still come back";

    // A packet that a member sends after the end opens no match: once its sender is gone, the room's next match
    // meets no relay of the last one's members.
    relay = InputRelay({.ExpectedUsers = Users(3)});
    clients.clear();
    links.clear();
    SimulatedLink& stray = links.emplace_back(LinkQuality{}, 0);
    relay.Attach("user 0", stray.RelayEnd());
    stray.ClientEnd()->Send(Protocol::Encode(Protocol::Goodbye{}));
    RunSeconds(1);
    EXPECT_TRUE(relay.IsAbandoned()) << "a relay that no match opened";
}

/// A goodbye still waiting on a link that has closed is read before the link is let go, though another member attaches
/// first: its player leaves the match at once, where a lost link's player keeps its place for a rejoin.
TEST_F(Session, AGoodbyeAheadOfItsLinksCloseLetsThePlayerGoAtOnce) {
    const SampleMatch sample({.Humans = 3, .Bots = 0});
    Join(sample, 0);
    Join(sample, 1);
    RunSeconds(1);
    // Nothing runs between here and the third join, so the goodbye is still unread when the link
    // closes and the new member attaches.
    clients[1].Runner.Shutdown();
    links[1].Cut();
    Join(sample, 2);
    RunSeconds(2);
    EXPECT_EQ(clients[0].Verified().Filter<PlayerLink>().Collect().size(), 2u);
}

TEST_F(Session, MangledPacketsFromOnePeerLeaveTheOthersPlaying) {
    const SampleMatch sample({.Humans = 2, .Bots = 2});
    const Client& honest = Join(sample, 0);
    RunSeconds(1);
    SimulatedLink& link = links.emplace_back(LinkQuality{}, 0);
    relay.Attach("vandal", link.RelayEnd());
    const auto vandal = link.ClientEnd();
    vandal->Send(Protocol::Encode(Protocol::Hello{}));

    auto random = RandomStream::Seeded(1);
    for (std::uint32_t round = 0; round < 600; ++round) {
        const int tick = static_cast<int>(random.Next());
        Bytes packet = Protocol::Encode(Protocol::ClientUpdate{
            round,
            tick,
            tick,
            {1, 2, 3},
            round / 2,
            {Protocol::AddPlayerRequest{{9, 9}}, Protocol::CommandRequest{EncodeCommand(CheatKillAllBotsCommand{})}}});
        // The first byte is never touched, as the index starts at 1. The seed is fixed, so each
        // run damages the same bytes.
        packet[1 + random.NextIndex(packet.size() - 1)] = static_cast<std::uint8_t>(random.Next());
        vandal->Send(packet);
        // True for rounds 0, 60 and so on to 540, ten times. With the second before, the honest
        // client gets 660 updates, which is why it must have passed frame 600.
        if (round % 60 == 0) {
            RunSeconds(1);
        }
    }
    EXPECT_EQ(honest.Runner.State(), SessionState::Running);
    EXPECT_GT(honest.Verified().Number(), 600);
}

TEST_F(Session, ASnapshotResumesPausedWithTheLocalPlayerBackInItsCharacter) {
    SampleMatch sample({.Humans = 1, .Bots = 3});
    Client& original = Start(sample.Arguments(), sample.Humans[0]);
    RunSeconds(7);
    const Entity character = EntityHelpers::TryGetEntities(original.Verified(), {0})->Player;
    const FixedVector2 position = EntityHelpers::PositionOf(original.Verified(), character);
    // Changes the original's own frame before it is saved; the character and its position had to
    // be read first.
    SnapshotUtils::DisconnectAllHumanPlayers(original.Verified());

    sample.Config.IsFromSnapshot = true;
    SessionArguments arguments = sample.Arguments();
    arguments.InitialFrame = Game::Save(original.Verified());
    Client& resumed = Start(std::move(arguments));
    RunSeconds(1);
    EXPECT_TRUE(EntityHelpers::IsLocalPlayer(resumed.Verified(), character));
    EXPECT_EQ(EntityHelpers::PositionOf(resumed.Verified(), character), position);
    // One human and three bots: the player takes back the old character and does not come in as a
    // fifth.
    EXPECT_EQ(resumed.Verified().Filter<PlayerLink>().Collect().size(), 4u);

    resumed.Runner.SendCommand(EncodeCommand(ResumeMatchCommand{}));
    RunSeconds(1);
    EXPECT_NE(EntityHelpers::PositionOf(resumed.Verified(), character), position);
}

TEST_F(Session, ABadConfigurationOrSnapshotFailsTheSessionCleanly) {
    SampleMatch sample({});
    SessionArguments damaged = sample.Arguments();
    damaged.InitialFrame = Bytes(100, 7);
    Start(std::move(damaged));
    // The first session's arguments were taken before this change, so each session has one thing
    // wrong with it.
    sample.Config.MaxPlayers = 3;
    Start(sample.Arguments());
    RunSeconds(1);
    for (const Client& client : clients) {
        EXPECT_EQ(client.Runner.State(), SessionState::Failed);
        // Asks the runner directly, since Client::Verified would dereference the null that is
        // expected here.
        EXPECT_EQ(client.Runner.Verified(), nullptr);
    }
    EXPECT_TRUE(TakeError("damaged"));
    EXPECT_TRUE(TakeError("out of range"));
}

} // namespace
} // namespace Corvel::Simulation
