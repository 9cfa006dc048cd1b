#include "server/core/WhoGivesWay.h"

#include "server/RawMember.h"
#include "server/rooms/RoomListener.h"
#include "server/support/BareClient.h"
#include "server/support/LoopbackIpv6.h"
#include "server/support/OneConnectionEach.h"
#include "server/support/OtherNetwork.h"
#include "server/support/TestServer.h"
#include "wire/Rpc.h"
#include "wire/account.pb.h"
#include "wire/session.pb.h"

#include <gmock/gmock.h>
#include <google/protobuf/empty.pb.h>

#include <fstream>
#include <future>
#include <map>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using Progress = WhoGivesWay::Progress;
using Clock = WhoGivesWay::Clock;

BareClient SignedIn(const TestServer& server, const std::string& device) {
    BareClient client(server.Url(), server.Key());
    client.SignIn(device);
    return client;
}

/// Why the player, signed in at the backend, did not sign in to the rooms on a new connection whose first bytes she
/// sends that long after it is made; empty when she did.
std::string WhyNotSignedInToTheRooms(const std::string& address, const std::string& fingerprint,
                                     const BareClient& player, std::chrono::milliseconds firstBytesAfter) {
    FramedSocket socket;
    const auto split = FramedSocket::SplitAddress(address);
    if (!split || socket.Connect(address, std::chrono::seconds(5)) != FramedSocket::ConnectResult::Connected) {
        return "no connection";
    }
    std::this_thread::sleep_for(firstBytesAfter);
    Tls::ServerTrust trust(split->first, fingerprint, /*trustsFirstContact=*/false);
    if (!socket.SecureAsClient(trust, std::chrono::seconds(5))) {
        return "no TLS";
    }
    const auto parameters = Json::MakeObject({{"userId", Json(player.UserId)}, {"token", Json(player.Token)}});
    if (!socket.Send(
            Json::MakeObject({{"op", Json("auth")}, {"userId", Json(player.UserId)}, {"params", parameters}}).Dump())) {
        return "not sent";
    }
    const auto answer = socket.Receive();
    return !answer ? "ended" : Json::Parse(*answer)["op"].AsString() == "authed" ? "" : *answer;
}

/// A loop that closes a connection does not wait for the lock: the connection is out before the next look, and never
/// the one that gives way, while the count that the door goes by holds it until then.
TEST(WhoGivesWay, AConnectionRemovedSoonIsOutBeforeAnythingIsAsked) {
    WhoGivesWay ways;
    ways.Add(1, "stranger");
    ways.Add(2, "stranger");
    ways.Add(3, "player");
    ways.Reached(2, Progress::Secured);
    ways.RemoveSoon(1);
    EXPECT_EQ(ways.Total(), 3);
    EXPECT_EQ(ways.HeldBy("stranger"), 1);
    EXPECT_EQ(ways.Total(), 2);
    ways.RemoveSoon(3);
    {
        const auto held = ways.TryHold();
        ASSERT_TRUE(held.owns_lock());
        EXPECT_EQ(ways.Total(), 1);
    }
    EXPECT_EQ(ways.TakeOutForNewcomer(), 2u);
    EXPECT_EQ(ways.TakeOutForNewcomer(), std::nullopt);
}

/// The door lists each connection it takes within its address's bound: one past it takes out the one of its own
/// source that gives way (never the newcomer itself, nor another source's), and is listed.
TEST(WhoGivesWay, AConnectionPastItsAddressesBoundTakesOutOneOfItsOwn) {
    const auto start = Clock::now();
    const auto at = [start](int second) { return start + std::chrono::seconds(second); };
    WhoGivesWay ways;
    EXPECT_EQ(ways.AddWithin(1, "stranger", 2, at(0)).GivesWay, std::nullopt);
    EXPECT_EQ(ways.AddWithin(2, "stranger", 2, at(1)).GivesWay, std::nullopt);
    EXPECT_EQ(ways.AddWithin(10, "player", 2, at(1)).GivesWay, std::nullopt);
    ways.Reached(1, Progress::Secured);
    EXPECT_EQ(ways.AddWithin(3, "stranger", 2, at(3)).GivesWay, 2u);
    EXPECT_EQ(ways.HeldBy("stranger"), 2);
    EXPECT_EQ(ways.AddWithin(4, "stranger", 2, at(4)).GivesWay, 3u);
    EXPECT_EQ(ways.Total(), 3);
    EXPECT_EQ(ways.HeldBy("player"), 1);
    // Within the bound, the door does not wait for a loop that holds the lock: the connection counts at once.
    std::promise<void> holding;
    std::promise<void> done;
    std::jthread loop([&] {
        const auto held = ways.TryHold();
        holding.set_value();
        done.get_future().wait();
    });
    holding.get_future().wait();
    auto added = std::async(std::launch::async, [&] { return ways.AddWithin(20, "newcomer", 2, at(5)); });
    ASSERT_EQ(added.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(added.get().GivesWay, std::nullopt);
    EXPECT_EQ(ways.Total(), 4);
    done.set_value();
    loop.join();
    EXPECT_EQ(ways.HeldBy("newcomer"), 1);
    EXPECT_EQ(ways.TakeOutOf("newcomer", at(6)), 20u);
    EXPECT_EQ(ways.Total(), 3);
}

/// The source that holds most gives way first, and of its connections the one that has done least, idle longest;
/// of two that hold as many, the one whose least connection has done less or waited longer.
TEST(WhoGivesWay, TheConnectionThatHasDoneLeastOfTheSourceThatHoldsMostGivesWay) {
    const auto start = Clock::now();
    const auto at = [start](int second) { return start + std::chrono::seconds(second); };
    WhoGivesWay ways;
    // A stranger's three: one secured, two silent; a player's two, signed in and secured.
    ways.Add(1, "stranger", at(0));
    ways.Add(2, "stranger", at(1));
    ways.Add(3, "stranger", at(2));
    ways.Reached(1, Progress::Secured);
    ways.Add(10, "player", at(0));
    ways.Add(11, "player", at(3));
    ways.SignedIn(10, "player", Standing::Level::None);
    ways.Reached(11, Progress::Secured);
    ways.Reached(11, Progress::Connected); // never back
    EXPECT_EQ(ways.Total(), 5);
    EXPECT_EQ(ways.HeldBy("stranger"), 3);
    EXPECT_EQ(ways.HeldBy("player"), 2);
    // The silent ones, the longest idle first; then the secured one, now that both hold two.
    EXPECT_EQ(ways.TakeOutForNewcomer(at(4)), 2u);
    EXPECT_EQ(ways.HeldBy("stranger"), 2);
    ways.Active(3, at(0));
    ways.Active(3, at(5));
    EXPECT_EQ(ways.TakeOutOf("stranger", at(5)), 3u);
    // Two more of the stranger's go first; then the player's source holds two to the stranger's one, and the one of
    // hers that has done less goes; then of two that hold one each, the one that has done less than a signed-in call.
    ways.Add(4, "stranger", at(6));
    ways.Add(5, "stranger", at(7));
    ways.Add(6, "stranger", at(8));
    EXPECT_EQ(ways.TakeOutForNewcomer(at(8)), 4u);
    EXPECT_EQ(ways.TakeOutForNewcomer(at(8)), 5u);
    ways.Remove(6);
    ways.Remove(6);
    EXPECT_EQ(ways.TakeOutForNewcomer(at(9)), 11u);
    EXPECT_EQ(ways.TakeOutForNewcomer(at(9)), 1u);
    EXPECT_EQ(ways.TakeOutOf("stranger", at(9)), std::nullopt);
    EXPECT_EQ(ways.TakeOutForNewcomer(at(9)), 10u);
    EXPECT_EQ(ways.TakeOutForNewcomer(at(9)), std::nullopt);
    EXPECT_EQ(ways.TakeOut(), std::nullopt);
    EXPECT_EQ(ways.TakeOutOf("player", at(9)), std::nullopt);
    // One that has sent something outlasts a silent one, however much older.
    ways.Add(30, "stranger", at(0));
    ways.Reached(30, Progress::Spoke);
    ways.Add(31, "stranger", at(9));
    EXPECT_EQ(ways.TakeOutForNewcomer(at(9)), 31u);
    EXPECT_EQ(ways.TakeOutForNewcomer(at(9)), 30u);
    EXPECT_EQ(ways.Total(), 0);
}

/// A source that gave way lately and came back gives way again before one that gave way less often, whatever either
/// has done, so that a crowd that comes straight back turns over its own connections and never a newcomer whose first
/// bytes are late; a close of its own counts for nothing, and after a while all is forgotten.
TEST(WhoGivesWay, ASourceThatComesBackAfterGivingWayGivesWayFirst) {
    const auto start = Clock::now();
    const auto at = [start](int second) { return start + std::chrono::seconds(second); };
    WhoGivesWay ways;
    // Silent strangers of one /56, and the player in the same /56, whose first bytes are still on their way.
    std::map<WhoGivesWay::Id, std::string> sourceOf{
        {1, "2001:db8:1:1::/64"}, {2, "2001:db8:1:2::/64"}, {3, "2001:db8:1:3::/64"}};
    for (const auto& [id, source] : sourceOf) {
        ways.Add(id, source, at(0));
    }
    constexpr WhoGivesWay::Id Player = 100;
    ways.Add(Player, "2001:db8:1:ff::/64", at(1));
    // Each that gives way comes straight back: once the others had come back she would be the one silent longest.
    WhoGivesWay::Id next = 10;
    for (int round = 0; round < 20; ++round) {
        const auto out = ways.TakeOutForNewcomer(at(2));
        ASSERT_TRUE(out.has_value());
        ASSERT_NE(*out, Player) << round;
        sourceOf[next] = sourceOf.at(*out);
        ways.Add(next++, sourceOf.at(*out), at(2));
    }
    // One that has spoken gives way before her too, once its source came back.
    ways.Reached(next - 1, Progress::Secured);
    EXPECT_EQ(ways.TakeOutForNewcomer(at(2)), next - 1);
    // Closes of their own, and an account's connection that its next one replaced, count for nothing; an end for a
    // bound of its own, such as a handshake that ran out of time, counts as giving way.
    ways.Add(50, "10.0.0.1", at(2));
    ways.Remove(50);
    ways.Add(51, "10.0.0.2", at(2));
    ways.SignedIn(51, "account", Standing::Level::None);
    ways.Add(52, "10.0.0.2", at(2));
    ways.SignedIn(52, "account", Standing::Level::None);
    ways.Add(53, "10.0.0.2", at(2));
    ways.SignedIn(53, "account", Standing::Level::None);
    EXPECT_EQ(ways.TakeOutOfAccount("account", at(2)), 51u);
    // Its others close of their own, so that each of the three sources below holds one.
    ways.Remove(52);
    ways.Remove(53);
    ways.Add(54, "10.0.0.3", at(2));
    ways.GaveWay(54, at(2));
    ways.GaveWay(54, at(2));
    for (const auto& [id, source] :
         std::vector<std::pair<WhoGivesWay::Id, std::string>>{{60, "10.0.0.1"}, {61, "10.0.0.2"}, {62, "10.0.0.3"}}) {
        ways.Add(id, source, at(3));
    }
    EXPECT_EQ(ways.TakeOutForNewcomer(at(3)), 62u);
    // Past the while, their sources come back as if they had never given way: those silent longest go first.
    const auto later = at(3) + WhoGivesWay::RemembersGivingWayFor;
    ways.Remove(60);
    ways.Remove(61);
    ways.Add(70, "2001:db8:1:1::/64", later);
    ways.Add(71, "10.0.0.3", later);
    for (const WhoGivesWay::Id expected : std::vector<WhoGivesWay::Id>{2, 3, Player, 70, 71}) {
        EXPECT_EQ(ways.TakeOutForNewcomer(later), expected);
    }
}

/// Once the port is full, sources are weighed together by their networks, an IPv6 one by its /48 and then its /56,
/// an IPv4 one by its /24: a site that holds most gives way before a source that holds most alone, and within the
/// site the /56 that holds most; where they hold as many, the address's place in the order of addresses plays no part.
TEST(WhoGivesWay, SourcesAreWeighedTogetherByTheirNetworks) {
    const auto now = Clock::now();
    struct Case {
        const char* Name;
        /// Each source's connections, added in this order, one a millisecond.
        std::vector<std::pair<std::string, int>> Held;
        /// Those that give way, in their order, by the source and the index of their connection.
        std::vector<std::pair<std::string, int>> GiveWay;
    };
    const std::vector<Case> cases{
        {"six /64s of one /48, each with one, beside one /64 of another with three",
         {{"2001:db8:7::/64", 3},
          {"2001:db8:1:0::/64", 1},
          {"2001:db8:1:1::/64", 1},
          {"2001:db8:1:100::/64", 1},
          {"2001:db8:1:101::/64", 1},
          {"2001:db8:1:102::/64", 1},
          {"2001:db8:1:ffff::/64", 1}},
         // The /48 holds six, its /56s three, two and one: the oldest of the three goes, then of the two; then the
         // three that each /48 holds, and of those the oldest.
         {{"2001:db8:1:100::/64", 0},
          {"2001:db8:1:0::/64", 0},
          {"2001:db8:1:101::/64", 0},
          {"2001:db8:7::/64", 0},
          {"2001:db8:1:1::/64", 0},
          {"2001:db8:7::/64", 1}}},
        {"the /64 that sorts last, alone in its /56, goes once the other /56 holds no more",
         {{"2001:db8:1:ffff::/64", 1}, {"2001:db8:1:0::/64", 1}, {"2001:db8:1:1::/64", 1}, {"2001:db8:1:2::/64", 1}},
         {{"2001:db8:1:0::/64", 0}, {"2001:db8:1:1::/64", 0}, {"2001:db8:1:ffff::/64", 0}, {"2001:db8:1:2::/64", 0}}},
        {"of sources that hold as many, the one idle longest, wherever it sorts",
         {{"10.0.1.1", 1}, {"2001:db8:1::/64", 1}, {"10.0.9.9", 1}, {"2001:db8:ffff::/64", 1}},
         {{"10.0.1.1", 0}, {"2001:db8:1::/64", 0}, {"10.0.9.9", 0}, {"2001:db8:ffff::/64", 0}}},
        {"IPv4 addresses by their /24",
         {{"10.0.0.9", 2}, {"10.0.1.1", 1}, {"10.0.1.2", 1}, {"10.0.1.3", 1}},
         {{"10.0.1.1", 0}, {"10.0.0.9", 0}, {"10.0.1.2", 0}, {"10.0.0.9", 1}, {"10.0.1.3", 0}}},
    };
    // Shedding weighs them the same, with nobody in play: those that hold little by their numbers, and so those that
    // each hold as much.
    enum class Way { ForNewcomer, OfMany, Holding };
    for (const auto way : {Way::ForNewcomer, Way::OfMany, Way::Holding}) {
        for (const auto& each : cases) {
            SCOPED_TRACE(fmt::format("{}, way {}", each.Name, int(way)));
            WhoGivesWay ways;
            std::map<std::pair<std::string, int>, WhoGivesWay::Id> ids;
            for (const auto& [source, count] : each.Held) {
                for (int index = 0; index < count; ++index) {
                    const auto id = static_cast<WhoGivesWay::Id>(ids.size() + 1);
                    ids[{source, index}] = id;
                    ways.Add(id, source, now + std::chrono::milliseconds(id));
                    if (way == Way::Holding) {
                        ways.Holds(id, 1);
                    }
                }
            }
            for (const auto& connection : each.GiveWay) {
                const auto out = way == Way::Holding  ? ways.TakeOut()
                                 : way == Way::OfMany ? ways.TakeOutOfMany()
                                                      : ways.TakeOutForNewcomer(now);
                EXPECT_EQ(out, ids.at(connection)) << connection.first << " " << connection.second;
            }
        }
    }
}

/// To a newcomer, connections of one level are weighed by their prefixes alike, signed in or not, in play or quiet:
/// the prefix that holds most gives way first, and of those that hold as many, the connection that has done less.
TEST(WhoGivesWay, OfOneLevelThePrefixThatHoldsMostGivesWayInPlayOrQuiet) {
    const auto start = Clock::now();
    WhoGivesWay ways;
    // A household of three fresh accounts' players in one /64, and strangers from three /48s with one connection each.
    for (WhoGivesWay::Id player = 1; player <= 3; ++player) {
        ways.Add(player, "2001:db8:1:1::/64", start);
        ways.SignedIn(player, fmt::format("player-{}", player), Standing::Level::None);
        ways.Active(player, start + std::chrono::seconds(player));
    }
    for (WhoGivesWay::Id stranger = 10; stranger < 13; ++stranger) {
        ways.Add(stranger, fmt::format("2001:db8:{}::/64", stranger), start);
        ways.Reached(stranger, Progress::Secured);
    }
    const auto later = start + std::chrono::seconds(30);
    // The /48 of three until it holds as many as each of the others, the one idle longest first; then those that have
    // done less than the last player.
    for (const WhoGivesWay::Id expected : {1, 2, 10, 11, 12, 3}) {
        EXPECT_EQ(ways.TakeOutForNewcomer(later), expected);
    }
    EXPECT_EQ(ways.Total(), 0);
}

/// Past the bound of memory, only connections that hold much give way, weighed by what they hold: the network that
/// holds most, then within it the connection that holds most, in play or not; a fresh or silent one never does,
/// however many its network holds, nor one that has sent what it held.
TEST(WhoGivesWay, PastTheBoundOfMemoryTheConnectionThatHoldsMostGivesWay) {
    constexpr auto Much = WhoGivesWay::HoldsMuch;
    for (const auto& [bytes, heft] : std::vector<std::pair<std::size_t, int>>{
             {0, 0}, {Much - 1, 0}, {Much, 1}, {2 * Much - 1, 1}, {2 * Much, 2}, {9 * Much, 4}, {SIZE_MAX, 30}}) {
        EXPECT_EQ(WhoGivesWay::HeftOf(bytes), heft) << bytes;
    }
    const auto start = Clock::now();
    WhoGivesWay ways;
    // A player in play whose answer is on its way, and a crowd of fresh strangers from one /48.
    ways.Add(1, "10.0.0.1", start);
    ways.SignedIn(1, "player", Standing::Level::None);
    ways.Active(1, start + std::chrono::seconds(5));
    ways.Holds(1, 1);
    for (WhoGivesWay::Id fresh = 100; fresh < 140; ++fresh) {
        ways.Add(fresh, fmt::format("2001:db8:5:{:x}::/64", fresh), start);
    }
    // Answers held behind shut windows: one source of heft 4 alone, three /64s of one /48 of heft 3 each, and one
    // that held much and has sent it.
    ways.Add(10, "10.0.9.9", start);
    ways.Holds(10, 4);
    for (WhoGivesWay::Id held = 20; held < 23; ++held) {
        ways.Add(held, fmt::format("2001:db8:7:{}::/64", held), start + std::chrono::seconds(held));
        ways.Holds(held, 3);
    }
    ways.Add(30, "10.0.3.3", start);
    ways.Holds(30, 6);
    ways.Holds(30, 0);
    // The /48 weighs 24 to the lone source's 16, then 16 to 16, where the heavier connection goes first.
    for (const WhoGivesWay::Id expected : {20u, 10u, 21u, 22u, 1u}) {
        EXPECT_EQ(ways.TakeOut(), expected);
    }
    EXPECT_EQ(ways.TakeOut(), std::nullopt);
    EXPECT_EQ(ways.Total(), 41);
    // To a newcomer they still give way by their numbers: the crowd's /48 first.
    EXPECT_EQ(ways.TakeOutForNewcomer(start), 100u);
}

/// The server's ports listen on every address, so that the tests reach them from other loopback networks: IPv4 and
/// the IPv6 prefix routed to loopback, whose sources the server sees as they are.
TEST(ServerGivingWay, TheServerSeesEachLoopbackSourceAsItIs) {
    if (const auto whyNot = LoopbackIpv6::WhyNot(); !whyNot.empty()) {
        GTEST_SKIP() << "No IPv6 sources: " << whyNot;
    }
    TestServer server;
    server.Stop();
    server.ListenOnEveryAddress();
    server.Start();
    const auto last = LoopbackIpv6::LastOf(48, 3);
    EXPECT_EQ(last, "fdc7:5c0e:3:ffff::1");
    EXPECT_EQ(LoopbackIpv6::OfOneNetwork(56, 2, 0x0301),
              (std::vector<std::string>{"fdc7:5c0e:3:100::1", "fdc7:5c0e:3:101::1"}));
    for (const auto& [from, seen] : std::vector<std::pair<std::string, std::string>>{
             {last, "ipv6:[fdc7:5c0e:3:ffff::1]:"}, {"127.0.9.1", "ipv6:[::ffff:127.0.9.1]:"}}) {
        const OtherNetwork network(server.Url(), from);
        const auto echoed = BareClient(network.Url(), server.Key()).Call(Rpc::Echo);
        ASSERT_EQ(echoed.ips_size(), 1);
        EXPECT_THAT(echoed.ips(0), testing::StartsWith(seen));
    }
}

/// A server that listens on every address, with these lines in its server.conf.
void ListenEverywhere(TestServer& server, std::string_view settings) {
    server.Stop();
    std::ofstream(server.DataFolder() / "server.conf", std::ios::app) << settings;
    server.ListenOnEveryAddress();
    server.Start();
}

/// Sources that each hold one connection fill the backend, from /64s of one /48; a signed-in player at the address
/// that sorts last of that /48, in a /56 of her own, calls on her game's connection and signs in afresh and calls, and
/// every call of hers is served.
TEST(ServerGivingWay, OneConnectionSourcesOfOneSiteLeaveThePlayerWhoseAddressSortsLastServed) {
    if (const auto whyNot = LoopbackIpv6::WhyNot(); !whyNot.empty()) {
        GTEST_SKIP() << "No IPv6 sources: " << whyNot;
    }
    constexpr int Bound = 40;
    TestServer server;
    ListenEverywhere(server, fmt::format("max_connections={}\n", Bound));
    const OneConnectionEach strangers(LoopbackIpv6::OfOneNetwork(48, Bound + 8, 1), PortOf(server.Url()),
                                      OneConnectionEach::Kind::Http2);
    ASSERT_TRUE(strangers.AwaitHeld(Bound - 2, 20)) << strangers.Held();
    const OtherNetwork home(server.Url(), LoopbackIpv6::LastOf(48, 1));
    // Her game's connection, and each round a new one on which she signs in and calls.
    BareClient playing(home.Url(), server.Key());
    playing.SignIn("device-of-ann");
    constexpr int Rounds = 15;
    int served = 0;
    for (int round = 0; round < Rounds; ++round) {
        served += playing.Try(Rpc::GetAccount) == StatusCode::Ok;
        BareClient starting(home.Url(), server.Key());
        try {
            starting.SignIn("device-of-ann");
            ++served;
            served += starting.Try(Rpc::GetAccount) == StatusCode::Ok;
        } catch (const Refusal&) {
        }
    }
    EXPECT_EQ(served, 3 * Rounds);
    EXPECT_GT(strangers.Ended(), 0) << "the strangers gave way";
}

/// Connections that wait to sign in to the rooms, one from each /64 of one /56 but hers and from another /56 beside,
/// fill the rooms' waiting; she, at the last /64 of that /56, signs in to the rooms every time.
TEST(ServerGivingWay, OneConnectionSourcesOfOneLineLeaveThePlayerWhoseAddressSortsLastARoom) {
    if (const auto whyNot = LoopbackIpv6::WhyNot(); !whyNot.empty()) {
        GTEST_SKIP() << "No IPv6 sources: " << whyNot;
    }
    TestServer server;
    ListenEverywhere(server, "");
    auto from = LoopbackIpv6::OfOneNetwork(56, 255, 0x1ff);
    const auto beside = LoopbackIpv6::OfOneNetwork(56, 64, 0x100);
    from.insert(from.end(), beside.begin(), beside.end());
    const OneConnectionEach strangers(from, PortOf(server.RoomsAddress()), OneConnectionEach::Kind::Silent);
    ASSERT_TRUE(strangers.AwaitHeld(RoomListener::MaxWaitingConnections - 8, 20)) << strangers.Held();
    const auto ann = SignedIn(server, "device-of-ann");
    const OtherNetwork home(server.RoomsAddress(), LoopbackIpv6::LastOf(56, 0x1ff));
    constexpr int Rounds = 15;
    int signedIn = 0;
    std::string why;
    for (int round = 0; round < Rounds; ++round) {
        // Her first bytes come at once, or late, as over a slow line or to a slow server: either way the strangers
        // who came back after giving way have come back since.
        const auto late = std::chrono::milliseconds(round % 2 == 0 ? 0 : 400);
        const auto whyNot = WhyNotSignedInToTheRooms(home.Url(), server.Fingerprint(), ann, late);
        signedIn += whyNot.empty();
        why += whyNot.empty() ? "" : whyNot + "; ";
    }
    EXPECT_EQ(signedIn, Rounds) << why;
    EXPECT_GT(strangers.Ended(), 0) << "the strangers gave way";
}

} // namespace
} // namespace Corvel::Server
