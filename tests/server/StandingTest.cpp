#include "server/core/Standing.h"

#include "server/ServerProcess.h"
#include "server/core/Attempts.h"
#include "server/core/ListeningSocket.h"
#include "server/core/Prefixes.h"
#include "server/core/WhoGivesWay.h"
#include "server/rooms/RoomListener.h"
#include "server/support/BareClient.h"
#include "server/support/CallingCrowd.h"
#include "server/support/Farm.h"
#include "server/support/LoopbackIpv6.h"
#include "server/support/TestServer.h"
#include "wire/Rpc.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <google/protobuf/empty.pb.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using Level = Standing::Level;
using Progress = WhoGivesWay::Progress;
using Clock = WhoGivesWay::Clock;

constexpr std::int64_t Day = 24 * 60 * 60;

/// An account earns a level by what the server recorded of it, nothing that its caller says: its saves, the days it
/// played and how long it has stood as a player; and it stands at the level that it rose to.
TEST(Standing, AnAccountEarnsByWhatTheServerRecordedOfItAndStandsAtWhatItRoseTo) {
    constexpr std::int64_t Now = 1'800'000'000;
    struct Case {
        const char* Name;
        Standing::Account Account;
        Level Earned;
        Level Stands;
    };
    const auto played = [](std::int64_t created, std::int64_t days, bool saved, std::int64_t since = 0,
                           std::int64_t regular = 0) {
        return Standing::Account{created, days, saved, since, regular};
    };
    const std::vector<Case> cases{
        {"unknown, or made a moment ago", {}, Level::None, Level::None},
        {"made a year ago, but never saved nor played", played(Now - 365 * Day, 0, false), Level::None, Level::None},
        {"played on many days, but never saved", played(Now - 365 * Day, 40, false), Level::None, Level::None},
        {"saved, never seen playing", played(Now - 365 * Day, 0, true), Level::None, Level::None},
        {"saved and played today, not risen yet", played(Now - 600, 1, true), Level::Played, Level::None},
        {"saved and played today, risen", played(Now - 600, 1, true, Now - 60), Level::Played, Level::Played},
        {"played on two days, a player for less than a day", played(Now - 9 * Day, 2, true, Now - Day + 1),
         Level::Played, Level::Played},
        {"a year old, played on one day", played(Now - 365 * Day, 1, true, Now - 300 * Day), Level::Played,
         Level::Played},
        {"a player for a day, played on two days", played(Now - Day, 2, true, Now - Day), Level::Regular,
         Level::Played},
        {"a regular", played(Now - 365 * Day, 40, true, Now - 364 * Day, Now - 300 * Day), Level::Regular,
         Level::Regular},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Standing::EarnedOf(each.Account, Now), each.Earned) << each.Name;
        EXPECT_EQ(Standing::LevelOf(each.Account), each.Stands) << each.Name;
    }
}

/// A network earns the standing of the accounts that called from it with a checked session, the best of theirs, for
/// a month; an account lends its own to its latest few networks alone, and a fresh one lends none.
TEST(Standing, ANetworkStandsByTheAccountsThatLatelyCalledFromIt) {
    const auto start = Clock::now();
    Standing standing;
    const auto read = [](Level level) { return [level] { return level; }; };
    EXPECT_EQ(standing.OfAccount("ann"), Level::None);
    EXPECT_EQ(standing.OfNetwork("10.0.0.1", start), Level::None);
    // The line is the address for IPv4 and the /56 for IPv6; the site is the /24 and the /48.
    EXPECT_EQ(Standing::LineOf("2001:db8:1:2a::/64"), Standing::LineOf("2001:db8:1:ff::9"));
    EXPECT_NE(Standing::LineOf("2001:db8:1:2a::/64"), Standing::LineOf("2001:db8:1:100::/64"));
    EXPECT_EQ(Standing::SiteOf("2001:db8:1:2a::/64"), Standing::SiteOf("2001:db8:1:ff00::/64"));
    EXPECT_EQ(Standing::SiteOf("10.0.0.1"), Standing::SiteOf("10.0.0.200"));
    EXPECT_NE(Standing::LineOf("10.0.0.1"), Standing::LineOf("10.0.0.2"));

    // A fresh account, however many networks it calls from, lends nothing.
    for (int address = 1; address <= 20; ++address) {
        EXPECT_EQ(standing.Verified("crowd", fmt::format("10.9.0.{}", address), read(Level::None), start), Level::None);
    }
    EXPECT_EQ(standing.OfNetwork("10.9.0.7", start), Level::None);

    // A regular lends to the networks of her latest calls, four at most; the oldest is left with none.
    EXPECT_EQ(standing.Verified("ann", "2001:db8:1:1::/64", read(Level::Regular), start), Level::Regular);
    for (int network = 2; network <= 5; ++network) {
        standing.Verified("ann", fmt::format("10.1.0.{}", network), nullptr, start);
    }
    EXPECT_EQ(standing.OfAccount("ann"), Level::Regular);
    EXPECT_EQ(standing.OfNetwork("2001:db8:1:1::/64", start), Level::None);
    EXPECT_EQ(standing.OfNetwork("10.1.0.2", start), Level::Regular);
    EXPECT_EQ(standing.OfNetwork("10.1.0.5", start), Level::Regular);
    EXPECT_EQ(standing.OfNetwork("10.1.0.6", start), Level::None);

    // The best of those that called from a network, and forgotten after a month of none.
    standing.Verified("bob", "10.1.0.5", read(Level::Played), start);
    standing.Verified("bob", "10.2.0.1", nullptr, start);
    EXPECT_EQ(standing.OfNetwork("10.2.0.1", start), Level::Played);
    EXPECT_EQ(standing.OfNetwork("10.2.0.1", start + Standing::NetworkMemory), Level::None);

    // Read again after a while, or at once once its record changed; a call in between takes the level known.
    int reads = 0;
    const auto counted = [&reads](Level level) {
        return [&reads, level] {
            ++reads;
            return level;
        };
    };
    standing.Verified("cat", "10.3.0.1", counted(Level::None), start);
    standing.Verified("cat", "10.3.0.1", counted(Level::Played), start + std::chrono::minutes(1));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(standing.OfAccount("cat"), Level::None);
    standing.Recheck("cat");
    EXPECT_EQ(standing.Verified("cat", "10.3.0.1", counted(Level::Played), start + std::chrono::minutes(2)),
              Level::Played);
    EXPECT_EQ(standing.Verified("cat", "10.3.0.1", counted(Level::Regular), start + std::chrono::minutes(13)),
              Level::Regular);
    EXPECT_EQ(reads, 3);

    // A regular who falls back (an account reset, say) takes her networks' standing with her.
    standing.Verified("ann", "10.1.0.5", nullptr, start);
    standing.Recheck("ann");
    standing.Verified("ann", "10.1.0.5", read(Level::None), start);
    EXPECT_EQ(standing.OfNetwork("10.1.0.5", start), Level::Played) << "bob's is left";
    EXPECT_EQ(standing.OfNetwork("10.1.0.4", start), Level::Regular) << "lent until her next call from there";

    standing.Clear();
    EXPECT_EQ(standing.OfAccount("cat"), Level::None);
    EXPECT_EQ(standing.OfNetwork("10.1.0.4", start), Level::None);
}

/// A source stands in the address space at five widths, IPv4 at its three, however it is written.
/// A 6to4 address carries its whole /48 over one IPv4 address, so its 65,536 networks of 64 bits are one subscriber's:
/// each bound weighs them as that IPv4 address, however the address reaches the server.
TEST(Prefixes, ASixToFourAddressStandsAsTheIpv4AddressThatItCarries) {
    for (const auto* source : {"2002:c000:201::1", "ipv6:[2002:c000:201:ffff::9]:4430", "2002:c000:201:7::/64"}) {
        const auto prefixes = Prefixes::Of(source);
        EXPECT_EQ(prefixes.At, Prefixes::Of("192.0.2.1").At) << source;
        EXPECT_EQ(Attempts::NetworkOfPeer(source), "192.0.2.1") << source;
        EXPECT_EQ(Attempts::WideNetworkOfPeer(source), "192.0.2.1") << source;
        EXPECT_EQ(Standing::SiteOf(source), "192.0.2.0/24") << source;
    }
    for (const auto* address : {"2002:c000:201::1", "2002:c000:201:ffff::2", "::ffff:192.0.2.1"}) {
        sockaddr_storage peer{};
        auto& ipv6 = reinterpret_cast<sockaddr_in6&>(peer);
        ipv6.sin6_family = AF_INET6;
        ASSERT_EQ(inet_pton(AF_INET6, address, &ipv6.sin6_addr), 1);
        EXPECT_EQ(AddressKey(peer), "192.0.2.1") << address;
    }
    EXPECT_EQ(Prefixes::Of("2001:db8:201::1").At[2], "2001:db8:201::/48") << "any other IPv6 address is its own";
}

TEST(Prefixes, ASourceStandsInTheAddressSpaceAtEveryWidth) {
    struct Case {
        const char* Source;
        std::array<const char*, Widths> Expected;
    };
    const std::vector<Case> cases{
        {"2001:db8:1234:5678:9abc::1",
         {"2001:db8::/32", "2001:db8:1200::/40", "2001:db8:1234::/48", "2001:db8:1234:5600::/56",
          "2001:db8:1234:5678::/64"}},
        {"2001:db8:1234:5678::/64",
         {"2001:db8::/32", "2001:db8:1200::/40", "2001:db8:1234::/48", "2001:db8:1234:5600::/56",
          "2001:db8:1234:5678::/64"}},
        {"ipv6:[2001:db8:1234:5678::9]:4430",
         {"2001:db8::/32", "2001:db8:1200::/40", "2001:db8:1234::/48", "2001:db8:1234:5600::/56",
          "2001:db8:1234:5678::/64"}},
        {"ipv6:%5B2001:db8::9%5D:4430",
         {"2001:db8::/32", "2001:db8::/40", "2001:db8::/48", "2001:db8::/56", "2001:db8::/64"}},
        {"10.1.2.3", {"10.1.0.0/16", "10.1.0.0/16", "10.1.2.0/24", "10.1.2.3", "10.1.2.3"}},
        {"ipv4:10.1.2.3:5000", {"10.1.0.0/16", "10.1.0.0/16", "10.1.2.0/24", "10.1.2.3", "10.1.2.3"}},
        {"::ffff:10.1.2.3", {"10.1.0.0/16", "10.1.0.0/16", "10.1.2.0/24", "10.1.2.3", "10.1.2.3"}},
        {"not an address", {"not an address", "not an address", "not an address", "not an address", "not an address"}},
    };
    for (const auto& each : cases) {
        const auto prefixes = Prefixes::Of(each.Source);
        for (std::size_t width = 0; width < Widths; ++width) {
            EXPECT_EQ(prefixes.At[width], each.Expected[width]) << each.Source << " at width " << width;
            EXPECT_EQ(PrefixOf(each.Source, static_cast<Width>(width)), each.Expected[width]) << each.Source;
        }
    }
    EXPECT_FALSE(Prefixes::Of("10.1.2.3").IsOwn(Width::Block)) << "IPv4 has no /40";
    EXPECT_TRUE(Prefixes::Of("10.1.2.3").IsOwn(Width::Line));
    EXPECT_FALSE(Prefixes::Of("10.1.2.3").IsOwn(Width::Subscriber));
    EXPECT_TRUE(Prefixes::Of("2001:db8::1").IsOwn(Width::Subscriber));
    // One site, however each bound names it.
    EXPECT_EQ(SiteOf("ipv4:10.1.2.3:5000"), Standing::SiteOf("10.1.2.99"));
    EXPECT_EQ(Attempts::SiteOfPeer("ipv6:[2001:db8:1234:5678::9]:4430"), Standing::SiteOf("2001:db8:1234:ff::/64"));
    EXPECT_EQ(Attempts::NetworkOfPeer("ipv6:[2001:db8:1234:5678::9]:4430"), "2001:db8:1234:5678::/64");
    EXPECT_EQ(Attempts::WideNetworkOfPeer("ipv6:[2001:db8:1234:5678::9]:4430"), "2001:db8:1234::/48");
    EXPECT_EQ(Attempts::WideNetworkOfPeer("ipv4:10.1.2.3:5000"), "10.1.2.3");
    EXPECT_EQ(PrefixShareOf(Width::Provider, 1000), 250);
    EXPECT_EQ(PrefixShareOf(Width::Site, 1000), 62);
    EXPECT_EQ(PrefixShareOf(Width::Subscriber, 10), LeastPrefixShare);
}

/// A save lifts the standing at the next call whatever the clock reads: the steady clock starts at the machine's boot,
/// so a server started with its machine is minutes from its zero, and "read again" is never told by a time.
TEST(Standing, AChangedRecordIsReadAgainOnAMachineBootedMinutesBefore) {
    for (const auto sinceBoot : {std::chrono::seconds(0), std::chrono::seconds(1), std::chrono::seconds(120),
                                 std::chrono::seconds(599), std::chrono::seconds(3600)}) {
        const auto now = Clock::time_point{} + sinceBoot;
        Standing standing;
        int reads = 0;
        const auto reading = [&reads](Level level) {
            return [&reads, level] {
                ++reads;
                return level;
            };
        };
        EXPECT_EQ(standing.Verified("ann", "10.4.0.1", reading(Level::None), now), Level::None);
        // Her first save: she is read again at once, and her network stands as she does.
        standing.Recheck("ann");
        EXPECT_EQ(standing.Verified("ann", "10.4.0.1", reading(Level::Played), now + std::chrono::seconds(1)),
                  Level::Played)
            << sinceBoot.count() << " s after boot";
        EXPECT_EQ(standing.OfNetwork("10.4.0.1", now + std::chrono::seconds(1)), Level::Played);
        // Known now, and not read again until it is due.
        standing.Verified("ann", "10.4.0.1", reading(Level::Regular), now + std::chrono::seconds(2));
        EXPECT_EQ(reads, 2) << sinceBoot.count() << " s after boot";
    }
}

/// It remembers a bounded number of accounts and networks: a flood of fresh ones forgets its own kind, and a
/// regular's goes only for another of standing, the least lately seen first.
TEST(Standing, ItForgetsThoseOfNoStandingFirstPastItsBound) {
    const auto now = Clock::now();
    const auto read = [](Level level) { return [level] { return level; }; };
    // Two providers' spaces, or each in a space of its own.
    const auto address = [](std::size_t index, bool spread) {
        return spread ? fmt::format("2{:03x}:{:x}::1", index / 65'536, index % 65'536)
                      : fmt::format("10.{}.{}.{}", 100 + index / 65'536, index / 256 % 256, index % 256);
    };
    struct Case {
        const char* Name;
        /// Each newcomer's level, and how many networks each calls from.
        Level Crowd;
        std::size_t Networks;
        std::size_t Count;
        /// Whether the regular who called first, and her home, are still known after them.
        bool KeptRegular;
        bool KeptHome;
        std::chrono::hours RegularQuietFor;
        bool Spread = false;
    };
    const std::vector<Case> cases{
        {"fresh accounts, however many", Level::None, 1, Standing::MostAccounts + 10, true, true, {}},
        {"accounts that played, each from four fresh networks",
         Level::Played,
         4,
         Standing::MostLines / 4 + 10,
         true,
         true,
         {}},
        {"regulars of two providers' spaces forget their own",
         Level::Regular,
         1,
         Standing::MostAccounts + 10,
         true,
         true,
         {}},
        {"regulars each of a space of its own: the least lately seen goes",
         Level::Regular,
         1,
         Standing::MostAccounts + 10,
         false,
         false,
         {},
         true},
        {"those who played, beside a regular whose home lent nothing for a month", Level::Played, 4,
         Standing::MostLines / 4 + 10, true, false, Standing::NetworkMemory},
    };
    for (const auto& each : cases) {
        Standing standing;
        standing.Verified("regular", "192.0.2.1", read(Level::Regular), now - each.RegularQuietFor);
        std::size_t network = 0;
        for (std::size_t account = 0; account < each.Count; ++account) {
            const auto id = fmt::format("crowd-{}", account);
            for (std::size_t line = 0; line < each.Networks; ++line) {
                standing.Verified(id, address(network++, each.Spread), read(each.Crowd), now);
            }
        }
        EXPECT_LE(standing.AccountsKept(), Standing::MostAccounts) << each.Name;
        EXPECT_LE(standing.LinesKept(), Standing::MostLines) << each.Name;
        EXPECT_EQ(standing.OfAccount("regular"), each.KeptRegular ? Level::Regular : Level::None) << each.Name;
        EXPECT_EQ(standing.OfNetwork("192.0.2.1", now - each.RegularQuietFor),
                  each.KeptHome ? Level::Regular : Level::None)
            << each.Name;
        // The newest of the crowd is known, whatever went for it.
        EXPECT_EQ(standing.OfAccount(fmt::format("crowd-{}", each.Count - 1)), each.Crowd) << each.Name;
    }
}

/// The one rule that each bound a crowd can fill asks: how much of it those of a level may hold, who gives way at a
/// full bound, and whose place a newcomer may take.
TEST(Standing, EveryBoundThatACrowdCanFillSharesItByStanding) {
    using Share = Standing::Share;
    struct Case {
        const char* Name;
        Share Asker;
        std::int64_t Capacity;
        bool HasRoom;
    };
    const std::vector<Case> cases{
        {"the relay's two: a stranger takes the first", {.Of = Level::None}, 2, true},
        {"the relay's two: a stranger leaves the second to players",
         {.Of = Level::None, .InAll = 1, .UpToItsLevel = 1},
         2,
         false},
        {"the relay's two: a player takes the second beside a stranger",
         {.Of = Level::Played, .InAll = 1, .UpToItsLevel = 1},
         2,
         true},
        {"nobody takes past the whole", {.Of = Level::Regular, .InAll = 8, .UpToItsLevel = 8}, 8, false},
        {"eight workers: strangers hold four", {.Of = Level::None, .InAll = 4, .UpToItsLevel = 4}, 8, false},
        {"eight workers: a site of strangers holds one",
         {.Of = Level::None, .InAll = 1, .UpToItsLevel = 1, .OfItsSite = 1},
         8,
         false},
        {"eight workers: another site beside it", {.Of = Level::None, .InAll = 3, .UpToItsLevel = 1}, 8, true},
        {"eight workers: those who played hold six", {.Of = Level::Played, .InAll = 6, .UpToItsLevel = 6}, 8, false},
        {"eight workers: a regular takes the last", {.Of = Level::Regular, .InAll = 7, .UpToItsLevel = 7}, 8, true},
        {"bytes: below regulars, three quarters",
         {.Of = Level::Played, .Taking = 100, .InAll = 600, .UpToItsLevel = 700},
         1000,
         false},
        {"bytes: a regular within the whole", {.Of = Level::Regular, .Taking = 100, .InAll = 900}, 1000, true},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Standing::HasRoom(each.Asker, each.Capacity), each.HasRoom) << each.Name;
    }

    using Holder = Standing::Holder;
    EXPECT_TRUE(Standing::GivesWayBefore({Level::None, 1}, {Level::Played, 1})) << "the least level first";
    EXPECT_TRUE(Standing::GivesWayBefore({Level::Played, 1}, {Level::Regular, 40}));
    EXPECT_TRUE(Standing::GivesWayBefore({Level::None, 5}, {Level::None, 1})) << "a stranger's network of many first";
    EXPECT_TRUE(Standing::GivesWayBefore({Level::Played, 5}, {Level::Played, 1})) << "at every level, the many first";
    EXPECT_FALSE(Standing::GivesWayBefore(Holder{}, Holder{})) << "the bound's own order";
    // Of one level, what the prefixes hold, the widest first where they differ, before the network's own count.
    const Holder farmed{Level::Played, 1, {900, 900, 20, 2, 2}};
    const Holder lone{Level::Played, 3, {1, 1, 1, 1, 1}};
    const Holder ofABigProvider{Level::Played, 1, {300, 40, 2, 1, 1}};
    EXPECT_TRUE(Standing::GivesWayBefore(farmed, lone));
    EXPECT_FALSE(Standing::GivesWayBefore(lone, farmed)) << "her own network's three count after the farm's space";
    EXPECT_TRUE(Standing::GivesWayBefore(farmed, ofABigProvider));
    EXPECT_TRUE(Standing::GivesWayBefore(Holder{Level::None, 1, {1, 1, 1, 1, 1}}, farmed)) << "the level first";
    // A crowd of one stretch of address space stands as strangers beyond its share.
    EXPECT_EQ(Standing::StandsAs(Level::Regular, {250, 125, 62, 31, 31}, 1000), Level::Regular);
    EXPECT_EQ(Standing::StandsAs(Level::Regular, {251, 1, 1, 1, 1}, 1000), Level::None) << "a provider's quarter";
    EXPECT_EQ(Standing::StandsAs(Level::Played, {63, 63, 63, 1, 1}, 1000), Level::None) << "a site's sixteenth";
    EXPECT_EQ(Standing::StandsAs(Level::Played, {8, 8, 8, 8, 8}, 10), Level::Played) << "a household's, however small";
    // Proved first, then the level.
    EXPECT_GT(Standing::OrderOf(Level::None, true), Standing::OrderOf(Level::Regular, false));
    EXPECT_GT(Standing::OrderOf(Level::Played, false), Standing::OrderOf(Level::None, false));
    EXPECT_GT(Standing::OrderOf(Level::Regular, true), Standing::OrderOf(Level::Played, true));
    EXPECT_TRUE(Standing::MayTakePlaceOf(Level::None, Level::None));
    EXPECT_TRUE(Standing::MayTakePlaceOf(Level::Regular, Level::Played));
    EXPECT_FALSE(Standing::MayTakePlaceOf(Level::Played, Level::Regular)) << "a regular goes for another of standing";

    const auto household = Standing::Household;
    EXPECT_EQ(Standing::Borrowed(Level::Played, 0), Level::Played) << "a household's first";
    EXPECT_EQ(Standing::Borrowed(Level::Regular, household - 1), Level::Regular) << "a household's last";
    EXPECT_EQ(Standing::Borrowed(Level::Regular, household), Level::None) << "past a household, a stranger";
    EXPECT_EQ(Standing::Borrowed(Level::None, 0), Level::None) << "a stranger's network lends nothing";
}

/// To a newcomer, connections give way by their standing first and by their prefixes within it: a stranger's,
/// whatever his header or however many networks he has, before any player's; of one level, the prefix that holds most,
/// so that a lone player, in play or quiet, never gives way to a crowd of her own level; and a crowd of one stretch of
/// address space beyond its share stands as strangers do.
TEST(WhoGivesWay, ConnectionsGiveWayByTheirStanding) {
    const auto start = Clock::now();
    const auto at = [start](int second) { return start + std::chrono::seconds(second); };
    struct Case {
        const char* Name;
        std::function<void(WhoGivesWay&)> Fill;
        /// Who gives way, in that order, until none is left.
        std::vector<WhoGivesWay::Id> GiveWay;
    };
    const auto secured = [&](WhoGivesWay& ways, WhoGivesWay::Id id, const std::string& source, int second) {
        ways.Add(id, source, at(second));
        ways.Reached(id, Progress::Secured);
    };
    const auto signedIn = [&](WhoGivesWay& ways, WhoGivesWay::Id id, const std::string& source,
                              const std::string& account, Level level, int second) {
        secured(ways, id, source, second);
        ways.SignedIn(id, account, level);
        ways.Active(id, at(second));
    };
    const std::vector<Case> cases{
        {"a crowd of one free account, each of its connections in a /48 of its own, gives way by its provider's "
         "space before a fresh player in play, of one level with it; a regular quiet at the title screen goes last",
         [&](WhoGivesWay& ways) {
             for (WhoGivesWay::Id crowd = 1; crowd <= 6; ++crowd) {
                 signedIn(ways, crowd, fmt::format("2001:db8:{}::/64", crowd), "free", Level::None, int(crowd));
             }
             signedIn(ways, 20, "10.0.1.1", "newcomer", Level::None, 2);
             signedIn(ways, 30, "10.0.2.1", "regular", Level::Regular, 0);
         },
         // The crowd's provider holds most of those of no standing: its own, the oldest first, until it holds as
         // much as the newcomer's, then the one idle longer; then the regular.
         {1, 2, 3, 4, 5, 20, 6, 30}},
        {"a made-up session earns nothing: it is never signed in, and a stranger from a network of standing, a "
         "player's game before it signs in, goes after one from a network of none",
         [&](WhoGivesWay& ways) {
             secured(ways, 1, "10.0.3.1", 0);
             secured(ways, 2, "10.0.4.1", 1);
             secured(ways, 3, "10.0.5.1", 2);
         },
         {1, 2, 3}},
        {"quiet or in play, a connection stands as its account does: a fresh account's as a stranger's, one that has "
         "played above every fresh one, and a regular above it",
         [&](WhoGivesWay& ways) {
             signedIn(ways, 1, "10.0.6.1", "played", Level::Played, 0);
             signedIn(ways, 2, "10.0.7.1", "regular", Level::Regular, 0);
             signedIn(ways, 3, "10.0.8.1", "fresh", Level::None, 0);
             signedIn(ways, 4, "10.0.9.1", "lively", Level::None, 200);
             secured(ways, 5, "10.0.10.1", 200);
         },
         // Of the two strangers, the one that has done less: secured, and never signed in.
         {5, 3, 4, 1, 2}},
        {"a player's third connection takes the place of the one that called least lately",
         [&](WhoGivesWay& ways) {
             signedIn(ways, 1, "10.0.11.1", "ann", Level::Regular, 0);
             signedIn(ways, 2, "10.0.11.1", "ann", Level::Regular, 1);
             signedIn(ways, 3, "10.0.11.1", "ann", Level::Regular, 2);
             signedIn(ways, 4, "10.0.12.1", "bob", Level::Played, 2);
         },
         {1, 4, 2, 3}},
        {"a player's line lends its standing to a household's connections before they sign in, and past those they "
         "are strangers, who give way by their network beside any other",
         [&](WhoGivesWay& ways) {
             for (WhoGivesWay::Id home = 1; home <= Standing::Household + 2; ++home) {
                 secured(ways, home, "10.0.5.1", int(home));
             }
             secured(ways, 20, "10.0.3.1", 0);
         },
         // Once the line holds no more strangers than the other, the older of the two.
         {5, 20, 6, 1, 2, 3, 4}},
        {"a farm of one level in one provider's space, past that space's share of what is held, stands as "
         "strangers: a lone stranger stays beside it until it holds its share",
         [&](WhoGivesWay& ways) {
             for (WhoGivesWay::Id farmed = 1; farmed <= 20; ++farmed) {
                 signedIn(ways, farmed, fmt::format("2001:db8:{:x}::/64", farmed), fmt::format("farmed-{}", farmed),
                          Level::Played, int(farmed));
             }
             secured(ways, 99, "10.0.20.1", 0);
         },
         // Twenty of twenty-one is past a provider's share of eight: the farm's oldest, until eight are left.
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"a lone player quiet at the title screen never gives way to an active crowd of her level",
         [&](WhoGivesWay& ways) {
             signedIn(ways, 11, "10.0.30.1", "ann", Level::Played, 0);
             for (WhoGivesWay::Id farmed = 1; farmed <= 8; ++farmed) {
                 signedIn(ways, farmed, fmt::format("2001:db8:7:{:x}::/64", farmed), fmt::format("farmed-{}", farmed),
                          Level::Played, 100);
             }
         },
         // Until the farm holds as much as she does; then the one idle longer.
         {1, 2, 3, 4, 5, 6, 7, 11, 8}},
        {"a crowd's returning connection, weighed with those it would join, gives way itself before a lone player "
         "still in her handshake: the door refuses it",
         [&](WhoGivesWay& ways) {
             ways.Add(50, "10.0.50.1", at(0));
             for (WhoGivesWay::Id farmed = 1; farmed <= 4; ++farmed) {
                 signedIn(ways, farmed, fmt::format("2001:db8:9:{:x}00::/64", farmed), fmt::format("farmed-{}", farmed),
                          Level::Played, int(farmed));
             }
             ways.Add(9, "2001:db8:9:500::/64", at(9));
         },
         // Until the farm holds as much as she does; then the one that has done less.
         {9, 1, 2, 3, 50, 4}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        Standing standing;
        // The second case's third stranger comes from a player's line; the last case's player and the farm's
        // returning connection from lines of players.
        standing.Verified("home", "10.0.5.1", [] { return Level::Regular; }, start);
        standing.Verified("away", "10.0.50.1", [] { return Level::Played; }, start);
        standing.Verified("farm", "2001:db8:9:500::/64", [] { return Level::Played; }, start);
        WhoGivesWay ways(&standing);
        each.Fill(ways);
        const auto now = at(300);
        for (const auto expected : each.GiveWay) {
            EXPECT_EQ(ways.TakeOutForNewcomer(now), expected);
        }
        EXPECT_EQ(ways.TakeOutForNewcomer(now), std::nullopt);
    }
}

/// The standing of a connection follows its account's share: the account's latest two stand as it does, and when
/// one of them goes, the next takes its place; of one account's, the least goes when the account is over its bound.
TEST(WhoGivesWay, AnAccountsConnectionsWeighAsOne) {
    const auto start = Clock::now();
    const auto at = [start](int second) { return start + std::chrono::seconds(second); };
    WhoGivesWay ways;
    for (WhoGivesWay::Id id = 1; id <= 4; ++id) {
        ways.Add(id, fmt::format("10.0.0.{}", id), at(0));
        ways.SignedIn(id, "ann", Level::Regular);
        ways.Active(id, at(int(id)));
    }
    EXPECT_EQ(ways.HeldByAccount("ann"), 4);
    const auto regular = static_cast<int>(Level::Regular);
    EXPECT_EQ(ways.StandingOf(1), 0);
    EXPECT_EQ(ways.StandingOf(2), 0);
    EXPECT_EQ(ways.StandingOf(3), regular);
    EXPECT_EQ(ways.StandingOf(4), regular);
    // The oldest calls again and takes a place of the share; the one that called least lately leaves it.
    ways.Active(1, at(6));
    EXPECT_EQ(ways.StandingOf(1), regular);
    EXPECT_EQ(ways.StandingOf(3), 0);
    ways.Remove(4);
    EXPECT_EQ(ways.StandingOf(3), regular);
    EXPECT_EQ(ways.TakeOutOfAccount("ann", at(6)), 2u);
    EXPECT_EQ(ways.TakeOutOfAccount("ann", at(6)), 3u);
    EXPECT_EQ(ways.TakeOutOfAccount("ann", at(6)), 1u);
    EXPECT_EQ(ways.TakeOutOfAccount("ann", at(6)), std::nullopt);
    EXPECT_EQ(ways.HeldByAccount("ann"), 0);
    EXPECT_EQ(ways.StandingOf(1), -1);
    EXPECT_EQ(ways.Total(), 0);
}

/// Behind one address, of one level, an account that holds two connections gives way before a player who holds one,
/// however long she has been quiet; with one left, it stands beside her again, and the one idle longest goes.
TEST(WhoGivesWay, OfOneSourceAnAccountOfSeveralConnectionsGivesWayBeforeAPlayerOfOne) {
    const auto start = Clock::now();
    const auto at = [start](int second) { return start + std::chrono::seconds(second); };
    WhoGivesWay ways;
    const std::string shared = "10.0.0.1";
    const auto join = [&](WhoGivesWay::Id id, const std::string& account, int second) {
        ways.Add(id, shared, at(second));
        ways.SignedIn(id, account, Level::Played);
        ways.Active(id, at(second));
    };
    join(1, "quiet-player", 0);
    join(2, "farmed", 5);
    join(3, "farmed", 6);
    EXPECT_EQ(ways.TakeOutOf(shared, at(7)), 2u);
    EXPECT_EQ(ways.TakeOutOf(shared, at(7)), 1u) << "one each: the one idle longest";
    EXPECT_EQ(ways.TakeOutOf(shared, at(7)), 3u);
    EXPECT_EQ(ways.Total(), 0);
}

} // namespace
} // namespace Corvel::Server

namespace Corvel::Server {
namespace {

/// A server that listens on every address, with these lines in its server.conf.
void ListenEverywhereWith(TestServer& server, std::string_view settings) {
    server.Stop();
    std::ofstream(server.DataFolder() / "server.conf", std::ios::app) << settings;
    server.ListenOnEveryAddress();
    server.Start();
}

/// Players at the title screen, each from a network of her own where she has played before, whose games ask for an
/// Echo as the title screen does, without a session; beside a crowd that fills the port: how many of their calls
/// were served, and how often they were dropped.
struct TitleScreens {
    int Served = 0;
    int Calls = 0;
    int Dropped = 0;
};
TitleScreens AtTheTitleScreen(const std::vector<RawCaller*>& players, std::chrono::seconds during) {
    TitleScreens seen;
    const RawCall echo{std::string(Rpc::Echo.Path), "", google::protobuf::Empty().SerializeAsString()};
    for (const auto until = Clock::now() + during; Clock::now() < until;) {
        for (auto* player : players) {
            seen.Served += player->Call(echo);
            ++seen.Calls;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (const auto* player : players) {
        seen.Dropped += player->Dropped();
    }
    return seen;
}

/// How long the long form runs (tools/attack-server); the short form's few seconds when unset.
std::chrono::seconds AttackTime(std::chrono::seconds shortForm) {
    const char* seconds = std::getenv("CORVEL_ATTACK_SECONDS");
    return std::max(shortForm, std::chrono::seconds(seconds != nullptr ? std::atoi(seconds) : 0));
}

/// Connections that each show a made-up session on an Echo, from sixty networks, hold a backend of 40 connections and
/// open again as soon as they are ended; players at the title screen beside them are never dropped, and served, nor
/// are players who signed in and then fell quiet (for as long as the long form runs). So too when the crowd shows one
/// free account's real session.
TEST(ServerStanding, ACrowdThatClaimsSessionsNeverDropsAPlayerAtTheTitleScreen) {
    constexpr int Bound = 40;
    constexpr int Players = 4;
    constexpr int Quiet = 2;
    const std::string empty = google::protobuf::Empty().SerializeAsString();
    struct Case {
        const char* Name;
        bool RealSession;
    };
    const auto during = AttackTime(std::chrono::seconds(4));
    for (const auto& each : {Case{"a made-up session on Echo", false}, Case{"one free account's session", true}}) {
        SCOPED_TRACE(each.Name);
        TestServer server;
        ListenEverywhereWith(server, fmt::format("max_connections={}\n", Bound));
        const int port = PortOf(server.Url());
        std::vector<std::unique_ptr<RawCaller>> players;
        std::vector<RawCaller*> calling;
        for (int player = 0; player < Players; ++player) {
            const auto from = fmt::format("127.8.{}.1", player);
            PlayFrom(server.Url(), server.Key(), from, fmt::format("device-of-player-{}", player));
            players.push_back(std::make_unique<RawCaller>(port, from));
            calling.push_back(players.back().get());
        }
        std::vector<std::unique_ptr<RawCaller>> quiet;
        for (int player = 0; player < Quiet; ++player) {
            const auto from = fmt::format("127.8.{}.1", Players + player);
            const auto account = PlayFrom(server.Url(), server.Key(), from, fmt::format("device-of-quiet-{}", player));
            quiet.push_back(std::make_unique<RawCaller>(port, from));
            EXPECT_TRUE(quiet.back()->Call({std::string(Rpc::GetAccount.Path), "Bearer " + account.Token, empty}));
        }
        std::vector<std::string> from;
        // Each connection makes up a session of its own, so that no grouping of unchecked sessions by what they say
        // passes for a bound on them.
        std::vector<RawCall> claims;
        for (int network = 0; network < Bound + 20; ++network) {
            from.push_back(fmt::format("127.9.{}.1", network));
            claims.push_back({std::string(Rpc::Echo.Path),
                              fmt::format("Bearer eyJhbGciOiJIUzI1NiJ9.made-up-{:04x}.{:08x}", network,
                                          0x9e3779b9u * unsigned(network + 1)),
                              empty});
        }
        if (each.RealSession) {
            const auto crowd = server.SignInDevice("device-of-the-crowd");
            claims = {{std::string(Rpc::GetAccount.Path), "Bearer " + crowd.Token, empty}};
        }
        // Each player's game is on the port before the crowd comes, and the quiet ones have called for the last time.
        AtTheTitleScreen(calling, std::chrono::seconds(0));
        const CallingCrowd crowd(from, port, claims, std::chrono::seconds(1));
        ASSERT_TRUE(crowd.AwaitHeld(Bound - Players - Quiet - 4, 20)) << crowd.Held();
        const auto seen = AtTheTitleScreen(calling, during);
        EXPECT_EQ(seen.Dropped, 0);
        EXPECT_EQ(seen.Served, seen.Calls);
        for (auto& player : quiet) {
            player->Drain();
            EXPECT_TRUE(player->Open()) << "a quiet player was dropped";
        }
        // The crowd bears the bound: its connections are ended, or refused as they come back.
        EXPECT_GT(crowd.Ended() + crowd.Refused(), 0) << "the crowd never gave way to itself";
    }
}

/// A stranger's farm of accounts that each saved and played once, two connections each from every /64 of a few /48s,
/// holds the port and comes straight back when it is ended: players of standing who arrive once it holds the port are
/// all served and never dropped, players signed in before it who fell quiet keep their connections, and newcomers make
/// their accounts beside it. So too a day later, when the farm's accounts stand as regulars, beside regulars.
TEST(ServerStanding, AFarmOfPlayedAccountsShutsOutNoPlayerNoQuietPlayerAndNoNewcomer) {
    if (const auto whyNot = LoopbackIpv6::WhyNot(); !whyNot.empty()) {
        GTEST_SKIP() << "No IPv6 sources: " << whyNot;
    }
    for (const bool regulars : {false, true}) {
        SCOPED_TRACE(regulars ? "farmed regulars beside regulars" : "farmed players beside players");
        const auto seen = BesideAFarm({.Accounts = 50,
                                       .Sites = 5,
                                       .MaxConnections = 100,
                                       .Regulars = regulars,
                                       .During = AttackTime(std::chrono::seconds(5))});
        EXPECT_GE(seen.FarmHeld, 90) << "the farm held the port";
        EXPECT_GT(seen.FarmEnded, 0) << "the farm turned over its own";
        EXPECT_EQ(seen.PlayersServed, 1.0);
        EXPECT_EQ(seen.PlayersDropped, 0);
        EXPECT_EQ(seen.QuietKept, 1.0);
        EXPECT_GE(seen.NewcomersServed, 0.95) << seen.NewcomerRounds << " rounds";
    }
}

/// The same farm behind the one IPv4 address of a school's or a carrier's NAT, where honest players play beside it,
/// the address held to half of the server's connections, which the farm fills and comes straight back to: the players
/// who arrive there have their calls served and those who fell quiet there keep their connections; the newcomers there,
/// who stand as strangers beside the farm's players and so give way to them, still complete their rounds.
TEST(ServerStanding, AFarmBehindTheAddressOfHonestPlayersShutsOutNoneOfThem) {
    for (const bool regulars : {false, true}) {
        SCOPED_TRACE(regulars ? "farmed regulars beside regulars" : "farmed players beside players");
        const auto seen = BesideAFarm({.Accounts = 50,
                                       .Sites = 5,
                                       .MaxConnections = 100,
                                       .MaxPerAddress = 50,
                                       .Regulars = regulars,
                                       .During = AttackTime(std::chrono::seconds(5)),
                                       .SharedAddress = "127.15.0.1"});
        EXPECT_GE(seen.FarmHeld, 45) << "the farm held the address";
        // Where each arriving player was the first to give way, four in ten of their calls were served and they were
        // dropped fifty times; a machine busy with other work serves a few in a hundred fewer than a quiet one.
        EXPECT_GE(seen.PlayersServed, 0.75);
        EXPECT_LE(seen.PlayersDropped, 20);
        EXPECT_EQ(seen.QuietKept, 1.0);
        EXPECT_GE(seen.NewcomersServed, 0.25) << seen.NewcomerRounds << " rounds";
    }
}

/// One free account's session signs in to the rooms on as many connections as a process of 256 open files takes, from
/// eight addresses, each then only pinging: the account keeps two, and new players still reach both ports.
TEST(ServerStanding, OneAccountsRoomConnectionsLeaveBothPortsOpen) {
    const ServedProcess served("256");
    const auto& process = served.Process;
    BareClient crowdAccount(process.Url, process.Key);
    crowdAccount.SignIn("device-of-the-room-crowd");
    std::vector<std::string> from;
    for (int address = 0; address < 8; ++address) {
        from.push_back(fmt::format("127.11.{}.1", address));
    }
    const RoomCrowd crowd(from, served.RoomsPort(), process.Fingerprint, {crowdAccount.UserId, crowdAccount.Token},
                          240);
    ASSERT_TRUE(crowd.AwaitTried(240, 30)) << crowd.Tried();
    // Its pings find how few of them it holds, and it signs in again in their place, for ever.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    EXPECT_GE(crowd.Ended(), 240 - RoomListener::MaxConnectionsPerAccount) << crowd.Tried();
    const auto newcomers = ServeNewcomers(process.Url, process.Key, served.RoomsPort(), process.Fingerprint, "127.12");
    EXPECT_EQ(newcomers.Backend, 10);
    EXPECT_EQ(newcomers.Rooms, 4);
}

} // namespace
} // namespace Corvel::Server
