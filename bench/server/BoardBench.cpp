#include "server/core/Schema.h"
#include "server/support/BareClient.h"
#include "server/support/TestServer.h"
#include "wire/leaderboards.pb.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>

namespace Corvel::Server {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int Syncs = 200;

void Exec(sqlite3* database, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("Bench setup: " + text);
    }
}

/// Fills the stopped server's board with that many players, in one transaction, most of them low and many tied as a
/// real board's tail is; then places two players who signed in: one at the bottom, one in the middle.
void FillBoard(const TestServer& server, int rows, const std::string& bottom, const std::string& middle) {
    sqlite3* database = nullptr;
    sqlite3_open((server.DataFolder() / "server.db").c_str(), &database);
    // Room for the indexes, which the rows come to in no order of theirs.
    Exec(database, "PRAGMA synchronous = OFF; PRAGMA cache_size = -400000; BEGIN");
    Exec(database, fmt::format(R"(
        INSERT INTO users (id, country, created, updated, last_active)
        WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {})
        SELECT printf('bench-%07d', i), CASE i % 3 WHEN 0 THEN 'se' WHEN 1 THEN 'no' ELSE '' END, 0, 0, 0 FROM n;
        INSERT INTO scores (user, board, score, scored, place, country)
        SELECT id, 'party-1', score, scored, (1073741824 - score) * 4294967296 + scored, country
        FROM (SELECT id, country, 1 + (rowid * 7919 % 5000) * (rowid * 104729 % 5000) / 5000 AS score,
                     1700000000 + rowid * 31337 % 30000000 AS scored
              FROM users WHERE id LIKE 'bench-%')
        ORDER BY 5;
        UPDATE users SET country = 'se' WHERE id IN ('{}', '{}');
        INSERT INTO scores (user, board, score, scored, country) VALUES
            ('{}', 'party-1', 1, 1760000000, 'se'), ('{}', 'party-1', 935, 1760000000, 'se');
        )",
                               rows - 3, bottom, middle, bottom, middle));
    Exec(database, CountScoreRuns);
    Exec(database, "COMMIT");
    sqlite3_close(database);
}

/// The median time of a sync that asks for the rows that a board's page shows: the top of the world, of the country
/// and of the friends, and the player's neighbours in the first two; from the first score on, each sync betters the
/// player's score by one, moving it up through its neighbours.
double SyncMilliseconds(const BareClient& player, int firstScore = 0) {
    Wire::CorvelLeaderboardSyncReq request;
    request.set_instance_id("party-1");
    for (auto* window : {request.mutable_global_num_scores(), request.mutable_country_num_scores()}) {
        window->set_max_top_scores(10);
        window->set_max_ahead_scores(5);
        window->set_max_behind_scores(5);
    }
    request.mutable_friends_num_scores()->set_max_top_scores(10);
    std::vector<double> times;
    for (int sync = 0; sync < Syncs; ++sync) {
        request.set_score(firstScore > 0 ? firstScore + sync : 0);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(player.Call(Rpc::CorvelLeaderboardSync, request));
        times.push_back(Milliseconds(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

/// A sync of a player near the bottom of a board, and of one in its middle, at a board's size.
void BoardSync(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    TestServer server;
    BareClient bottom(server.Url(), server.Key());
    bottom.SignIn("device-at-the-bottom");
    BareClient middle(server.Url(), server.Key());
    middle.SignIn("device-in-the-middle");
    server.Stop();
    const auto setUp = std::chrono::steady_clock::now();
    FillBoard(server, rows, bottom.UserId, middle.UserId);
    const auto filled = Milliseconds(std::chrono::steady_clock::now() - setUp).count();
    server.Start();
    double atTheBottom = 0;
    double inTheMiddle = 0;
    double rising = 0;
    for (auto _ : state) {
        atTheBottom = SyncMilliseconds(bottom);
        inTheMiddle = SyncMilliseconds(middle);
        rising = SyncMilliseconds(bottom, 2);
    }
    const auto size = rows >= 1'000'000 ? fmt::format("{}m", rows / 1'000'000) : fmt::format("{}k", rows / 1000);
    state.counters[fmt::format("server_board_{}_bottom_sync_p50_ms", size)] = atTheBottom;
    state.counters[fmt::format("server_board_{}_middle_sync_p50_ms", size)] = inTheMiddle;
    state.counters[fmt::format("server_board_{}_rising_sync_p50_ms", size)] = rising;
    state.counters[fmt::format("server_board_{}_fill_ms", size)] = filled;
}
BENCHMARK(BoardSync)->Arg(10'000)->Arg(1'000'000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Corvel::Server
