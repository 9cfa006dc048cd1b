#include "server/core/Call.h"
#include "server/core/Crypto.h"
#include "server/core/Schema.h"
#include "server/core/Standing.h"
#include "server/social/PresenceBoard.h"
#include "server/support/CallingCrowd.h"
#include "server/support/TestServer.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace Corvel::Server {
namespace {

using Level = Standing::Level;

constexpr std::int64_t Hour = 60 * 60;
constexpr std::int64_t Day = 24 * Hour;

/// Accounts that saved and played, each calling from a source of its own, on a database of their own and a clock that
/// moves only when told: they start a session and ping as their games do, and rise when their prefixes let them.
class LevelRises : public testing::Test {
protected:
    struct Player {
        std::string Id;
        std::string From;
    };

    void SetUp() override {
        _options.Clock = [this] { return _now; };
        std::filesystem::create_directories(_folder);
        _db = std::make_unique<Database>(_folder / "server.db");
    }

    void TearDown() override {
        _db.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    template <class Work>
    auto As(const Player& player, Work work) {
        Call call(Resources{_options, _settings, *_db, _presence, _standing});
        call.UserId = player.Id;
        call.Peer = player.From;
        call.Level = Standing::LevelOfUser(call, player.Id);
        auto result = work(call);
        call.Commit();
        return result;
    }

    /// A new account from the source that keeps a save and starts its first session, as a new player's game does.
    Player Newcomer(const std::string& from) {
        Player player{fmt::format("player-{}", _made++), from};
        As(player, [&](Call& call) {
            call.Db.Run("INSERT INTO users (id, created, updated, last_active) VALUES (?1, ?2, ?2, ?2)",
                        {player.Id, call.Now});
            call.Db.Run(R"(INSERT INTO documents (user, collection, key, version, updated, value)
                           VALUES (?1, 'PlayerData', 'progress', 'v', ?2, x'7b7d'))",
                        {player.Id, call.Now});
            Standing::Saved(call);
            return 0;
        });
        Plays(player);
        return player;
    }

    /// A session start or ping of the player's game: the level it stands at after.
    Level Plays(const Player& player) {
        return As(player, [](Call& call) {
            Standing::Played(call);
            return Standing::LevelOfUser(call, call.UserId);
        });
    }

    std::vector<Player> Newcomers(const std::vector<std::string>& sources) {
        std::vector<Player> players;
        for (const auto& from : sources) {
            players.push_back(Newcomer(from));
        }
        return players;
    }

    /// How many of them stand at the level or above.
    int AtLeast(const std::vector<Player>& players, Level level) {
        int count = 0;
        for (const auto& player : players) {
            count += As(player, [](Call& call) { return Standing::LevelOfUser(call, call.UserId); }) >= level;
        }
        return count;
    }

    /// Every one of them below the level plays once each `step` while the clock runs on `hours`.
    void PlayOn(const std::vector<Player>& players, Level level, std::int64_t hours, std::int64_t step = Hour / 4) {
        for (std::int64_t passed = 0; passed < hours * Hour; passed += step) {
            _now += step;
            for (const auto& player : players) {
                if (As(player, [](Call& call) { return Standing::LevelOfUser(call, call.UserId); }) < level) {
                    Plays(player);
                }
            }
        }
    }

    /// An hour into a UTC day, so that a day on is another day of play.
    std::int64_t _now = 1'800'000'000 / Day * Day + Hour;
    Options _options;
    Settings _settings;
    PresenceBoard _presence;
    Standing _standing;
    std::filesystem::path _folder =
        std::filesystem::temp_directory_path() / ("corvel-level-rises-" + Crypto::RandomUuid());
    std::unique_ptr<Database> _db;
    int _made = 0;
};

std::vector<std::string> Sources(int count, const std::function<std::string(int)>& each) {
    std::vector<std::string> sources;
    for (int index = 0; index < count; ++index) {
        sources.push_back(each(index));
    }
    return sources;
}

/// The honest ones rise as they play: on their first session, or within the hour where a crowd of them arrives
/// together on one address.
TEST_F(LevelRises, PlayersRiseInTheirFirstSessionOnTheirOwnAndTogether) {
    struct Case {
        const char* Name;
        std::vector<std::string> From;
    };
    const std::vector<Case> cases{
        {"a new player on her own line", {"ipv6:[2001:db8:1:100::1]:4000"}},
        {"a family of four on one IPv6 line",
         Sources(4, [](int each) { return fmt::format("ipv6:[2001:db8:2:200::{:x}]:4000", each + 1); })},
        {"a family of four on one IPv4 address", Sources(4, [](int) { return std::string("ipv4:198.51.100.7:4000"); })},
        {"30 classmates behind one IPv4 address",
         Sources(30, [](int) { return std::string("ipv4:203.0.113.9:4000"); })},
        {"60 pupils of a school's IPv4 /24",
         Sources(60, [](int each) { return fmt::format("ipv4:192.0.2.{}:4000", each % 20 + 1); })},
        {"64 players of one carrier's /32, each on a line of its own",
         Sources(64, [](int each) { return fmt::format("ipv6:[2001:db9:{:x}00:{:x}00::1]:4000", each, each); })},
    };
    for (const auto& each : cases) {
        const auto players = Newcomers(each.From);
        EXPECT_EQ(AtLeast(players, Level::Played), static_cast<int>(players.size())) << each.Name;
        // A day on they play again, on a second day: regulars at their first session.
        _now += Day;
        for (const auto& player : players) {
            Plays(player);
        }
        EXPECT_EQ(AtLeast(players, Level::Regular), static_cast<int>(players.size())) << each.Name;
        _now += 30 * Day;
    }
}

/// A carrier's /32 whose players keep arriving, a few hundred a day, lifts them as they come; a burst past its share of
/// the hour rises within hours.
TEST_F(LevelRises, ACarriersPlayersArrivingAllDayRiseAsTheyCome) {
    std::vector<Player> players;
    int roseAtOnce = 0;
    for (int each = 0; each < 300; ++each) {
        players.push_back(Newcomer(fmt::format("ipv6:[2001:db9:{:x}:{:x}00::1]:4000", each % 200, each)));
        roseAtOnce += AtLeast({players.back()}, Level::Played);
        _now += 5 * 60;
    }
    EXPECT_EQ(roseAtOnce, 300) << "one every five minutes, 288 a day";

    const auto burst = Newcomers(
        Sources(100, [](int each) { return fmt::format("ipv6:[2001:dba:{:x}00:{:x}00::1]:4000", each, each); }));
    EXPECT_EQ(AtLeast(burst, Level::Played), _settings.PrefixRises);
    PlayOn(burst, Level::Played, 2);
    EXPECT_EQ(AtLeast(burst, Level::Played), 100) << "the rest within two hours";
}

/// What a farm of accounts that saved and played earns grows with the hours it waits, not with the accounts it runs:
/// from 1,200 /56s of 60 /48s, one /48, or the /48s of 60 /40s of one /32, its played accounts after an hour, and its
/// regulars a day on.
TEST_F(LevelRises, AFarmRisesByTheHoursItWaitsNotByTheAccountsItRuns) {
    struct Case {
        const char* Name;
        std::function<std::string(int)> From;
        int PlayedAfterHour;
        int RegularAfter25Hours;
    };
    // The /40's 32 at once and 16 an hour; the /48's 16 and 8; the /32's 64 and 32.
    const std::vector<Case> cases{
        {"1,200 /56s of 60 /48s",
         [](int each) { return fmt::format("ipv6:[2001:db8:{:x}:{:x}00::1]:4000", 0x600 + each / 20, each % 20); }, 48,
         48},
        {"1,200 /64s of one /48", [](int each) { return fmt::format("ipv6:[2001:db8:7:{:x}::1]:4000", each); }, 24, 24},
        {"1,200 /48s of 60 /40s of one /32",
         [](int each) { return fmt::format("ipv6:[2001:dbb:{:x}{:02x}:100::1]:4000", each / 20 + 1, each % 20); }, 96,
         96},
    };
    for (const auto& each : cases) {
        const auto farm = Newcomers(Sources(1200, each.From));
        PlayOn(farm, Level::Played, 1);
        const int afterHour = AtLeast(farm, Level::Played);
        EXPECT_EQ(afterHour, each.PlayedAfterHour) << each.Name;
        PlayOn(farm, Level::Played, 1);
        EXPECT_GT(AtLeast(farm, Level::Played), afterHour) << each.Name << ": one more hour, a few more";

        // A day on: those that stood as players for a day become regulars as the prefixes let them.
        PlayOn(farm, Level::Regular, 22, 2 * Hour);
        PlayOn(farm, Level::Regular, 1, Hour);
        EXPECT_EQ(AtLeast(farm, Level::Regular), each.RegularAfter25Hours) << each.Name;
        EXPECT_LT(AtLeast(farm, Level::Played), 900) << each.Name;
        std::cout << each.Name << ": " << afterHour << " played after an hour; at 25 h " << AtLeast(farm, Level::Played)
                  << " played, " << AtLeast(farm, Level::Regular) << " regulars\n";
        _now += 30 * Day;
    }
}

/// What it does not bound: a farm spread over as many /32s as it has accounts rises as that many players would. A
/// clock moved on a month lifts one prefix's share at once, never a month's worth.
TEST_F(LevelRises, AFarmOverAsManyProvidersAsAccountsRisesAndAClockMovedOnLiftsOneShare) {
    const auto spread =
        Newcomers(Sources(300, [](int each) { return fmt::format("ipv6:[2001:{:x}:1:100::1]:4000", 0x1000 + each); }));
    EXPECT_EQ(AtLeast(spread, Level::Played), 300);

    const auto site =
        Newcomers(Sources(200, [](int each) { return fmt::format("ipv6:[2001:db8:8:{:x}00::1]:4000", each); }));
    EXPECT_EQ(AtLeast(site, Level::Played), 16) << "the /48's share at once";
    _now += 30 * Day;
    for (const auto& player : site) {
        Plays(player);
    }
    EXPECT_EQ(AtLeast(site, Level::Played), 32) << "one more share";
}

/// A level is never lifted past one step at a time, nor by a session's caller alone: one that has not saved stays a
/// stranger however long it plays, and a regular is a player for a day first.
TEST_F(LevelRises, ALevelComesOneStepAtATimeAndOnlyByPlay) {
    const Player quiet{"never-saved", "ipv6:[2001:db8:9:100::1]:4000"};
    As(quiet, [](Call& call) {
        return call.Db.Run("INSERT INTO users (id, created, updated, last_active) VALUES (?1, ?2, ?2, ?2)",
                           {call.UserId, call.Now});
    });
    for (int day = 0; day < 3; ++day) {
        EXPECT_EQ(Plays(quiet), Level::None);
        _now += Day;
    }
    const auto her = Newcomer("ipv6:[2001:db8:9:200::1]:4000");
    EXPECT_EQ(Plays(her), Level::Played);
    // A second day of play before she has stood as a player for a day.
    _now += Day - Hour / 2;
    EXPECT_EQ(Plays(her), Level::Played);
    _now += Hour / 2;
    EXPECT_EQ(Plays(her), Level::Regular);
}

/// A database of the layout before keeps its players' levels as they stood: one that saved and played stands as a
/// player, one seen on two days a day after it was made as a regular; one that never saved as none.
TEST_F(LevelRises, AnEarlierLayoutsPlayersKeepTheirLevels) {
    _db.reset();
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open((_folder / "server.db").c_str(), &file), SQLITE_OK);
    const auto run = [&](const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(file, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    run("ALTER TABLE users DROP COLUMN played_since; ALTER TABLE users DROP COLUMN regular_since");
    struct Case {
        const char* Name;
        std::int64_t Created;
        std::int64_t LastActive;
        int Days;
        bool Saved;
        Level Stands;
    };
    const std::vector<Case> cases{
        {"saved and played on a day", _now - Hour, _now, 1, true, Level::Played},
        {"saved, seen on two days a day after it was made", _now - 3 * Day, _now, 2, true, Level::Regular},
        {"saved, seen on two days within a day", _now - Hour, _now, 2, true, Level::Played},
        {"played on many days, never saved", _now - 30 * Day, _now, 20, false, Level::None},
    };
    for (std::size_t each = 0; each < cases.size(); ++each) {
        const auto& one = cases[each];
        run(fmt::format("INSERT INTO users (id, created, updated, last_active, days_played, played_day) "
                        "VALUES ('old-{}', {}, {}, {}, {}, {})",
                        each, one.Created, one.LastActive, one.LastActive, one.Days, one.LastActive / Day));
        if (one.Saved) {
            run(fmt::format("INSERT INTO documents (user, collection, key, version, updated, value) "
                            "VALUES ('old-{}', 'PlayerData', 'progress', 'v', 0, x'7b7d')",
                            each));
        }
    }
    run(fmt::format("PRAGMA user_version = {}", SchemaVersion - 1));
    sqlite3_close(file);
    _db = std::make_unique<Database>(_folder / "server.db");
    for (std::size_t each = 0; each < cases.size(); ++each) {
        const Player player{fmt::format("old-{}", each), "ipv4:198.51.100.1:4000"};
        EXPECT_EQ(As(player, [](Call& call) { return Standing::LevelOfUser(call, call.UserId); }), cases[each].Stands)
            << cases[each].Name;
    }
}

/// Through the server's own calls: 30 classmates behind one IPv4 address stand as players after their first session;
/// ten more on it, past the address's share of the hour, stand as none until it has rises again.
TEST(ServerLevelRises, ClassmatesBehindOneAddressStandAsPlayersAfterTheirFirstSession) {
    TestServer server;
    const std::string school = "127.0.40.1";
    const auto play = [&](int first, int count) {
        int played = 0;
        for (int pupil = first; pupil < first + count; ++pupil) {
            const auto account = PlayFrom(server.Url(), server.Key(), school, fmt::format("device-of-pupil-{}", pupil));
            played += server.Standings().OfAccount(account.UserId) == Level::Played;
        }
        return played;
    };
    EXPECT_EQ(play(0, 30), 30);
    EXPECT_EQ(play(30, 10), 2) << "the address lifts 32 at once";
}

} // namespace
} // namespace Corvel::Server
