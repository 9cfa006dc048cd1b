/*
 * Runs the score calls on SQLite and PostgreSQL and compares what they store and rank with a plain
 * in-memory model and with counts made afresh from the scores table. The fixture's helpers write
 * to the database and the model side by side; the checks then sort the model and ask the database
 * for the same stretch of the order, and CheckRuns recounts the stored runs. Two tests step
 * outside the model: one writes from several threads, the other goes through a server process that
 * is killed, and both rest on the recount. The database is closed before a server or a raw file
 * edit touches it, and opened again before it is checked.
 */
#include "server/ServerProcess.h"
#include "server/core/Call.h"
#include "server/core/Crypto.h"
#include "server/core/Recovery.h"
#include "server/core/Standing.h"
#include "server/social/PresenceBoard.h"
#include "server/social/Scores.h"
#include "server/support/BareClient.h"
#include "server/support/TestPostgres.h"
#include "wire/leaderboards.pb.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <thread>
#include <tuple>

namespace Corvel::Server {
namespace {

constexpr std::string_view Board = "party-1";

/// A board's scores on either engine, written and read through the scores' own calls, one transaction at a time or
/// many calls to one, with a model of the order that the board must keep beside it.
class BoardEngines : public testing::TestWithParam<std::string> {
protected:
    // A player in the model. Score and Time mean something only while Scored is true; taking a
    // score back clears the flag alone, and Country holds either way.
    struct Player {
        int64_t Score = 0;
        int64_t Time = 0;
        std::string Country;
        bool Scored = false;
    };

    // The address must be set before Open, which picks the engine by it. A skip leaves _db null,
    // and TearDown still runs.
    void SetUp() override {
        if (GetParam() == "sqlite") {
            Open();
            return;
        }
        std::string whyNot;
        auto* cluster = TestPostgres::Shared(whyNot);
        if (!cluster) {
            GTEST_SKIP() << "No PostgreSQL for the tests: " << whyNot;
        }
        _address = cluster->NewDatabase();
        Open();
    }

    // The database is closed before its folder goes, and a failed removal is ignored so that it
    // can't fail the test.
    void TearDown() override {
        _db.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    // Opens the engine that _address names. The old database is let go first: assigning alone
    // would build the new one while the old was still open.
    void Open() {
        _db.reset();
        _db = _address.empty() ? std::make_unique<Database>(_folder / "server.db")
                               : std::make_unique<Database>(Database::Postgres{_address});
    }

    /// Runs the work as one call of the user's.
    template <class Work>
    void As(const std::string& userId, Work work, Intent intent = Intent::Write) {
        // If the work throws, Commit is never reached and the exception goes on to the caller.
        // Work that acts for several users sets call.UserId itself, and then passes an empty id
        // here.
        Call call(Resources{_options, _settings, *_db, _presence, _standing}, intent);
        call.UserId = userId;
        work(call);
        call.Commit();
    }

    // Padded to five digits so that ids sort as text the way their numbers do, user-00009 before
    // user-00010. The model settles its last ties by this order.
    static std::string Id(int number) { return fmt::format("user-{:05}", number); }

    // Inserts the users directly, with no score yet. A player must be added here before Submit,
    // Remove or Move names it, or the model's lookup throws.
    void AddPlayers(int count, const std::function<std::string(int)>& countryOf) {
        Transaction transaction(*_db);
        for (int number = 0; number < count; ++number) {
            const auto country = countryOf(number);
            _db->Run("INSERT INTO users (id, country, created, updated, last_active) VALUES (?, ?, 0, 0, 0)",
                     {Id(number), country});
            _players[Id(number)] = {0, 0, country, false};
        }
        transaction.Commit();
    }

    void Submit(Call& call, int64_t score, int64_t time) {
        Scores::Submit(call, Board, score, time);
        auto& player = _players.at(call.UserId);
        // A first score or a strictly higher one is taken. An equal one keeps the earlier entry's
        // time: 30 at 1004 followed by 30 at 1001 stays at 1004. After a removal, even a lower
        // score counts as a first.
        if (!player.Scored || score > player.Score) {
            player = {score, time, player.Country, true};
        }
    }

    void Remove(Call& call) {
        Scores::Remove(call, Board);
        // Score and Time stay behind unused. A player without a score may come here too, and the
        // model then doesn't change.
        _players.at(call.UserId).Scored = false;
    }

    void Move(Call& call, const std::string& country) {
        // The user's row and the scores change country within the same call, so both are committed
        // together. An empty country takes the player out of the country orders.
        call.Db.Run("UPDATE users SET country = ? WHERE id = ?", {country, call.UserId});
        Scores::MoveCountry(call, country);
        _players.at(call.UserId).Country = country;
    }

    /// The board's order as the model keeps it, of the world or of one country.
    std::vector<std::string> Order(std::string_view country = {}) const {
        std::vector<std::tuple<int64_t, int64_t, std::string>> placed;
        for (const auto& [id, player] : _players) {
            if (player.Scored && (country.empty() || player.Country == country)) {
                // The score is negated so that one ascending sort puts high scores first, then
                // earlier times, then smaller ids. 40 at 1003, 40 at 1001 and 39 at 1000 come out
                // as 40 at 1001, 40 at 1003, 39 at 1000.
                placed.emplace_back(-player.Score, player.Time, id);
            }
        }
        std::ranges::sort(placed);
        std::vector<std::string> order;
        for (const auto& entry : placed) {
            order.push_back(std::get<2>(entry));
        }
        return order;
    }

    /// Checks the player's position and neighbours on the board and in its country against the model's order.
    void ExpectRanked(const std::string& userId) {
        // The player must hold a score in the model. Without one it isn't found in the order and
        // the expected position would lie past the end.
        As(
            userId,
            [&](Call& call) {
                const auto& country = _players.at(userId).Country;
                for (const auto field : {Scores::World, Scores::Country}) {
                    // A player without a country has no country order to check, and an empty name
                    // would make Order return the whole board.
                    if (field == Scores::Country && country.empty()) {
                        continue;
                    }
                    const auto order = Order(field == Scores::World ? "" : country);
                    const auto at = std::ranges::find(order, userId) - order.begin();
                    std::vector<std::string> expected;
                    // Up to two places above and two below, clipped at the ends. In an order of
                    // ten, index 0 expects indexes 0 to 2 and index 9 expects 7 to 9.
                    for (auto index = std::max<ptrdiff_t>(0, at - 2);
                         index < std::min<ptrdiff_t>(std::ssize(order), at + 3); ++index) {
                        expected.push_back(order[static_cast<size_t>(index)]);
                    }
                    std::vector<std::string> seen;
                    // Stays 0 if the answer leaves the player out, which fails the check below
                    // because positions start at 1.
                    int position = 0;
                    for (const auto& standing : Scores::Rank(call, Board, field, {0, 2, 2})) {
                        seen.push_back(standing.UserId);
                        if (standing.UserId == userId) {
                            position = standing.Position;
                        }
                    }
                    EXPECT_EQ(position, at + 1) << userId << " in " << (field == Scores::World ? "the world" : country);
                    EXPECT_EQ(seen, expected) << userId;
                }
            },
            Intent::Read);
    }

    struct Runs {
        /// The runs of each field, by country, empty for the whole board.
        std::map<std::string, int> Count;
        /// What differs between a run's size and the scores that it holds.
        std::vector<std::string> Faults;
    };

    /// Counts the scores of each run's stretch of the order again, one by one.
    Runs CheckRuns() {
        Runs runs;
        Transaction transaction(*_db, Intent::Read);
        // Sorted so that the row after a run, if it is of the same country, is where that run's
        // stretch ends.
        const auto stored = _db->Query("SELECT country, place, user, size FROM score_runs WHERE board = ? "
                                       "ORDER BY country, place, user",
                                       {Board});
        for (size_t index = 0; index < stored.size(); ++index) {
            const auto& run = stored[index];
            const auto& country = run.Text(0);
            ++runs.Count[country];
            // The last run of a field has no upper bound: either no row follows or the next one
            // belongs to another country.
            const bool last = index + 1 == stored.size() || stored[index + 1].Text(0) != country;
            // An empty country matches all the board's scores, "se" only those of "se". A stretch
            // includes its own start and excludes the next run's, compared by place and then by
            // user, so a score on the border is counted in one run and not in both.
            const int64_t held =
                last ? _db->Number("SELECT count(*) FROM scores WHERE board = ?1 AND ?2 IN ('', country) "
                                   "AND (place, user) >= (?3, ?4)",
                                   {Board, country, run.Number(1), run.Text(2)})
                     : _db->Number("SELECT count(*) FROM scores WHERE board = ?1 AND ?2 IN ('', country) "
                                   "AND (place, user) >= (?3, ?4) AND (place, user) < (?5, ?6)",
                                   {Board, country, run.Number(1), run.Text(2), stored[index + 1].Number(1),
                                    stored[index + 1].Text(2)});
            // Two rules are checked: the stored size equals the recount, and a run starts at a
            // negative place exactly when it is the first of its field. A second run that starts
            // below zero is a fault, as is a first one that doesn't.
            if (held != run.Number(3) || (index == 0 || stored[index - 1].Text(0) != country) != (run.Number(1) < 0)) {
                runs.Faults.push_back(fmt::format("'{}' from {} {}: {} counted, {} held", country, run.Number(1),
                                                  run.Text(2), run.Number(3), held));
            }
        }
        return runs;
    }

    // As builds its calls from these four and the database, so the threads of the test with many
    // writers share them.
    Options _options;
    Settings _settings;
    PresenceBoard _presence;
    Standing _standing;
    // Made before SetUp runs, under a random name so that tests running side by side don't meet in
    // one folder.
    std::filesystem::path _folder = [] {
        auto folder = std::filesystem::temp_directory_path() / ("corvel-board-" + Crypto::RandomUuid());
        std::filesystem::create_directories(folder);
        return folder;
    }();
    // Empty means SQLite. Open and the tests choose the engine by this, not by the test's
    // parameter.
    std::string _address;
    // Null while a test has closed it to let a server or a raw edit at the file.
    std::unique_ptr<Database> _db;
    // The model, by user id. It has no lock, so threads must not write through the fixture's
    // Submit, Remove or Move.
    std::map<std::string, Player> _players;
};

/// Thousands of players, most of them tied on a few scores set in the same seconds, who better, lower and take back
/// their scores and move between countries: the board's runs are cut and joined again and again, and every player
/// still stands where the one order puts it, on the board and in its country, until nearly all have gone.
TEST_P(BoardEngines, EveryPlayerStandsWhereTheOrderSaysThroughTheRunsBeingCutAndJoined) {
    // A third of the players, 1500, go to each of "se", "no" and no country.
    constexpr int Count = 4500;
    const std::array<std::string, 3> countries{"se", "no", ""};
    AddPlayers(Count, [&](int number) { return countries[static_cast<size_t>(number % 3)]; });
    // A fixed seed, so that a failure can be met again with the same draws.
    std::mt19937 random(7);
    const auto chance = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    // Puts 300 calls into each transaction, so 4500 calls take 15 commits. The work names its own
    // user each time.
    const auto inBatches = [&](int calls, const std::function<void(Call&)>& work) {
        for (int first = 0; first < calls; first += 300) {
            As("", [&](Call& call) {
                for (int index = first; index < std::min(calls, first + 300); ++index) {
                    work(call);
                }
            });
        }
    };
    // Runs on across batches and passes: it stands at 4500 after the first, and the last pass
    // wraps it back to player 0.
    int next = 0;
    inBatches(Count, [&](Call& call) {
        call.UserId = Id(next++);
        // Forty scores in ten seconds make 400 pairs for 4500 players, about eleven to a pair, so
        // the id often decides the order.
        Submit(call, 1 + chance(40), 1000 + chance(10));
    });
    inBatches(3000, [&](Call& call) {
        call.UserId = Id(chance(Count));
        // One in five takes a score back, one in five moves, the rest submit. Some of these change
        // nothing: a removal without a score, a move to the same country, a score that is no
        // better.
        switch (chance(5)) {
        case 0:
            Remove(call);
            break;
        case 1:
            Move(call, countries[static_cast<size_t>(chance(3))]);
            break;
        default:
            Submit(call, 1 + chance(60), 1000 + chance(20));
        }
    });
    auto runs = CheckRuns();
    EXPECT_THAT(runs.Faults, testing::IsEmpty());
    // A field without runs reads as 0 here, since the map adds the missing key, and so fails the
    // expectation.
    EXPECT_GE(runs.Count[""], 3);
    EXPECT_GE(runs.Count["se"], 1);
    const auto world = Order();
    // The first two and last two places have their neighbours cut short by the ends of the board;
    // the others lie inside it.
    for (const size_t index :
         {size_t{0}, size_t{1}, world.size() / 3, world.size() / 2, world.size() - 2, world.size() - 1}) {
        ExpectRanked(world.at(index));
    }
    for (int sample = 0; sample < 40; ++sample) {
        ExpectRanked(world.at(static_cast<size_t>(chance(static_cast<int>(world.size())))));
    }

    // Nine in ten go: what is left is few enough for one run a field.
    inBatches(Count, [&](Call& call) {
        call.UserId = Id(next++ % Count);
        // next has already moved on, so the players whose number ends in 9 are kept: player 9
        // leaves it at 4510. At most 450 scores remain, fewer where one was already taken back.
        if (next % 10 != 0) {
            Remove(call);
        }
    });
    runs = CheckRuns();
    EXPECT_THAT(runs.Faults, testing::IsEmpty());
    // Exactly one: the runs must have been joined as they emptied, not left standing small.
    EXPECT_EQ(runs.Count[""], 1);
    EXPECT_EQ(runs.Count["se"], 1);
    for (const auto& id : Order()) {
        if (chance(8) == 0) {
            ExpectRanked(id);
        }
    }
}

/// Writers, each a call of its own, better their scores all at once while readers rank the board: the runs count
/// every score once.
TEST_P(BoardEngines, WritersAtOnceKeepTheRunsTrue) {
    constexpr int Count = 2500;
    AddPlayers(Count, [](int number) { return number % 2 == 0 ? "se" : "no"; });
    std::vector<std::jthread> threads;
    // An exception that left a thread would end the whole process, so the threads catch and count,
    // and the test checks the sum.
    std::atomic<int> failures = 0;
    for (int writer = 0; writer < 6; ++writer) {
        threads.emplace_back([&, writer] {
            // Each writer has its own generator, as one can't be shared between threads without a
            // lock, and its own seed, so that they don't all draw the same players.
            std::mt19937 random(static_cast<unsigned>(writer));
            for (int round = 0; round < 250; ++round) {
                try {
                    const auto score = static_cast<int64_t>(1 + random() % 500);
                    const auto time = static_cast<int64_t>(1000 + random() % 5);
                    // Calls the scores directly, past the model, which has no lock and couldn't
                    // know in which order the writers' calls were committed.
                    As(Id(static_cast<int>(random() % Count)),
                       [&](Call& call) { Scores::Submit(call, Board, score, time); });
                } catch (...) {
                    ++failures;
                }
            }
        });
    }
    for (int reader = 0; reader < 2; ++reader) {
        threads.emplace_back([&, reader] {
            for (int round = 0; round < 200; ++round) {
                try {
                    // The answer is dropped; what matters is that ranking during the writes
                    // doesn't throw. The two readers may have no score of their own at the time.
                    As(
                        Id(reader), [](Call& call) { Scores::Rank(call, Board, Scores::World, {3, 2, 2}); },
                        Intent::Read);
                } catch (...) {
                    ++failures;
                }
            }
        });
    }
    // Destroying the threads joins them, so the failure count and the runs below are read after
    // the last write.
    threads.clear();
    EXPECT_EQ(failures, 0);
    auto runs = CheckRuns();
    EXPECT_THAT(runs.Faults, testing::IsEmpty());
    // At most 1500 of the players can have a score after 6 times 250 calls, so no more than one
    // run is asked for.
    EXPECT_GE(runs.Count[""], 1);
}

/// A database of the layout before the runs, with its scores in it, gains their places and runs as it is opened, and
/// ranks as before.
TEST_P(BoardEngines, AnEarlierDatabasesScoresAreCountedIntoRunsAsItOpens) {
    constexpr int Count = 3000;
    AddPlayers(Count, [](int number) { return number % 4 == 0 ? "se" : ""; });
    {
        // Back to that layout, as a server of it left the database.
        Transaction transaction(*_db);
        // Indexes go before the columns they cover, because SQLite refuses to drop a column that
        // an index still uses.
        _db->Run("DROP TABLE score_runs");
        _db->Run("DROP INDEX scores_in_place");
        _db->Run("DROP INDEX scores_in_country_place");
        _db->Run("ALTER TABLE scores DROP COLUMN place");
        _db->Run("ALTER TABLE scores DROP COLUMN submission");
        _db->Run("ALTER TABLE users DROP COLUMN played_since");
        _db->Run("ALTER TABLE users DROP COLUMN regular_since");
        _db->Run("ALTER TABLE users DROP COLUMN days_played");
        _db->Run("ALTER TABLE users DROP COLUMN played_day");
        _db->Run("DROP INDEX users_by_site");
        _db->Run("ALTER TABLE users DROP COLUMN site");
        _db->Run("DROP INDEX sessions_by_end");
        _db->Run("CREATE INDEX scores_by_rank ON scores (board, score DESC, scored, user)");
        _db->Run("CREATE INDEX scores_by_country ON scores (board, country, score DESC, scored, user)");
        // Each engine keeps its layout version in its own place. Setting it back is what makes the
        // next Open see an earlier database.
        if (_address.empty()) {
            _db->Run("PRAGMA user_version = 5");
        } else {
            _db->Run("UPDATE layout SET version = 5");
        }
        // Written in plain SQL with the columns that the earlier layout has. Scores run from 1 to
        // 97 and times from 1000 to 1002, 291 pairs for 3000 players, so many are tied.
        for (int number = 0; number < Count; ++number) {
            const auto& player =
                _players.at(Id(number)) = {number % 97 + 1, 1000 + number % 3, _players.at(Id(number)).Country, true};
            _db->Run("INSERT INTO scores (user, board, score, scored, country) VALUES (?, ?, ?, ?, ?)",
                     {Id(number), Board, player.Score, player.Time, player.Country});
        }
        transaction.Commit();
    }
    // Opening again brings the layout forward, and the runs are counted from the scores just
    // inserted.
    Open();
    auto runs = CheckRuns();
    EXPECT_THAT(runs.Faults, testing::IsEmpty());
    // The numbers are exact, as nothing here is left to chance: 3000 scores make three runs for
    // the world, and the 750 of "se" make one.
    EXPECT_EQ(runs.Count[""], 3);
    EXPECT_EQ(runs.Count["se"], 1);
    const auto world = Order();
    for (const auto& id : {world.front(), world.at(1024), world.at(2047), world.back(), Order("se").back()}) {
        ExpectRanked(id);
    }
    // 200 beats the highest score, 97, so the last player goes to the front and the runs at both
    // ends of the board must change. world is a copy and still names that player afterwards.
    As(world.back(), [&](Call& call) { Submit(call, 200, 2000); });
    ExpectRanked(world.back());
    EXPECT_THAT(CheckRuns().Faults, testing::IsEmpty());
}

/// A file whose board counts were lost to damage is recovered with counts made again from the scores that were read,
/// and ranks and takes scores as before.
TEST_P(BoardEngines, ARecoveredFileCountsItsBoardsAgainFromTheScoresThatWereRead) {
    if (!_address.empty()) {
        GTEST_SKIP() << "A PostgreSQL database is recovered by its own tools.";
    }
    constexpr int Count = 2500;
    AddPlayers(Count, [](int number) { return number % 2 == 0 ? "se" : ""; });
    As("", [&](Call& call) {
        for (int number = 0; number < Count; ++number) {
            call.UserId = Id(number);
            // Fifty players share each score and all have the same time, so their ids alone order
            // them.
            Submit(call, number % 50 + 1, 1000);
        }
    });
    // Closed before the file is opened by other means and written over.
    _db.reset();
    const auto file = _folder / "server.db";
    int64_t page = 0;
    int64_t pageSize = 0;
    {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        // Asks SQLite for the table's root page, where reading the table starts, and for the page
        // size, to find the bytes to damage.
        sqlite3_prepare_v2(database,
                           "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                           "WHERE name = 'score_runs'",
                           -1, &statement, nullptr);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        page = sqlite3_column_int64(statement, 0);
        pageSize = sqlite3_column_int64(statement, 1);
        sqlite3_finalize(statement);
        // Moves the write-ahead log into the file and empties it. A newer copy of the page left in
        // the log would hide the damage.
        sqlite3_exec(database, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(database);
    }
    {
        // Opened for reading as well, since opening for writing alone would empty the file.
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        // Pages are numbered from 1: with pages of 4096 bytes, page 5 starts at byte 16384.
        out.seekp((page - 1) * pageSize);
        const std::string noise(static_cast<size_t>(pageSize), '\x5a');
        out.write(noise.data(), std::ssize(noise));
    }
    const auto report = Recover(file);
    // The list must hold this one table and no other, so the scores that the new counts rest on
    // were read.
    EXPECT_THAT(report.Unreadable, testing::ElementsAre("score_runs")) << report.Text();
    Open();
    auto runs = CheckRuns();
    EXPECT_THAT(runs.Faults, testing::IsEmpty());
    EXPECT_EQ(runs.Count[""], 3);
    const auto world = Order();
    for (const auto& id : {world.front(), world.at(1500), world.back()}) {
        ExpectRanked(id);
    }
    // 70 beats the highest score, 50, and takes the last player to the front through the recounted
    // runs.
    As(world.back(), [&](Call& call) { Submit(call, 70, 2000); });
    ExpectRanked(world.back());
}

/// Players better their scores on a served board of thousands while the server is killed: once it is back, each has
/// the score that it was last told was kept, or a better one, and the runs count every score once.
TEST_P(BoardEngines, AServerKilledWhileScoresMoveLeavesTheRunsTrue) {
    // The server's own folder, apart from the fixture's database file but inside its folder, so
    // TearDown removes it too.
    const auto served = _folder / "served";
    constexpr int Players = 6;
    const auto syncs = [](int score) {
        Wire::CorvelLeaderboardSyncReq request;
        request.set_instance_id(std::string(Board));
        request.set_score(score);
        return request;
    };
    std::vector<std::string> ids;
    {
        // This first server creates the database and the six accounts, and is gone at the end of
        // the block, before the test writes to the database itself.
        const ServerProcess process(served, _address);
        for (int player = 0; player < Players; ++player) {
            BareClient client(process.Url, process.Key);
            client.SignIn(fmt::format("device-{}", player));
            client.Call(Rpc::CorvelLeaderboardSync, syncs(1));
            ids.push_back(client.UserId);
        }
    }
    // A board of thousands around them, so that their scores cross runs as they rise.
    _db.reset();
    // On SQLite, Open would take the fixture's own file and not the served one. On PostgreSQL both
    // use the same address.
    if (_address.empty()) {
        _db = std::make_unique<Database>(served / "server.db");
    } else {
        Open();
    }
    AddPlayers(3000, [](int number) { return number % 2 == 0 ? "se" : ""; });
    As("", [&](Call& call) {
        for (int number = 0; number < 3000; ++number) {
            call.UserId = Id(number);
            // Gives the scores 1 to 3000, one player to each, so a player who rises by 7 points
            // passes about seven others.
            Submit(call, 1 + number % 3000, 1000);
        }
    });
    _db.reset();

    // The last score that the server confirmed to each player, 0 before the first. Atomic, because
    // the writers set it while the test polls it.
    std::array<std::atomic<int>, Players> acknowledged{};
    {
        // Declared before the writers, so that they are joined while it still exists. The kill
        // comes before that join and ends their loops.
        ServerProcess process(served, _address);
        std::vector<std::jthread> writers;
        for (int player = 0; player < Players; ++player) {
            writers.emplace_back([&, player] {
                BareClient client(process.Url, process.Key);
                client.SignIn(fmt::format("device-{}", player));
                // Player 0 sends 2, 9, 16 and so on. A score is noted only after an Ok, so what is
                // noted was confirmed, and the first other status, as the kill brings, ends the
                // loop.
                for (int score = 2 + player; client.Try(Rpc::CorvelLeaderboardSync, syncs(score)) == StatusCode::Ok;
                     score += 7) {
                    acknowledged[static_cast<size_t>(player)] = score;
                }
            });
        }
        // The kill comes once every player's scores have crossed a few runs, however slow the machine is.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline &&
               !std::ranges::all_of(acknowledged, [](const auto& score) { return score > 100; })) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The writers are still sending during this pause, so the kill falls among their calls.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        process.Kill();
    }
    {
        const ServerProcess process(served, _address);
        for (int player = 0; player < Players; ++player) {
            BareClient client(process.Url, process.Key);
            client.SignIn(fmt::format("device-{}", player));
            EXPECT_EQ(client.UserId, ids[static_cast<size_t>(player)]);
            // A score of 0 beats nothing, so this call leaves the board as it is and serves to
            // read the player's standing.
            const auto views = client.Call(Rpc::CorvelLeaderboardSync, syncs(0)).instance_data().leaderboards();
            EXPECT_GT(acknowledged[static_cast<size_t>(player)], 100) << player;
            // The kill can fall after a score is kept but before its answer arrives: with 107
            // confirmed, 114 may be stored. Less than 107 would be a lost score.
            EXPECT_GE(views.global().player().points(), acknowledged[static_cast<size_t>(player)]) << player;
        }
    }
    // Opened once the server has stopped. The six served players aren't in the model, so the runs
    // are checked by recount alone.
    _db = _address.empty() ? std::make_unique<Database>(served / "server.db")
                           : std::make_unique<Database>(Database::Postgres{_address});
    auto runs = CheckRuns();
    EXPECT_THAT(runs.Faults, testing::IsEmpty());
    EXPECT_GE(runs.Count[""], 2);
}

// Each test runs once for each engine, with the engine's name at the end of its own.
INSTANTIATE_TEST_SUITE_P(, BoardEngines, testing::Values("sqlite", "postgresql"),
                         [](const auto& engine) { return engine.param; });

} // namespace
} // namespace Corvel::Server
