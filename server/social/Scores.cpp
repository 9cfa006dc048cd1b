#include "server/social/Scores.h"

#include "server/core/Call.h"
#include "server/social/Relations.h"

#include <algorithm>

namespace Corvel::Server::Scores {

void Submit(Call& call, std::string_view board, int64_t score, int64_t time) {
    call.Db.Run(R"(INSERT INTO scores (user, board, score, scored) VALUES (?1, ?2, ?3, ?4)
                   ON CONFLICT DO UPDATE SET score = ?3, scored = ?4 WHERE ?3 > score)",
                {call.UserId, board, score, time});
}

void Remove(Call& call, std::string_view board) {
    call.Db.Run("DELETE FROM scores WHERE user = ? AND board = ?", {call.UserId, board});
}

void Inherit(Call& call, std::string_view userId) {
    for (const auto& row : call.Db.Query("SELECT board, score, scored FROM scores WHERE user = ?", {userId})) {
        Submit(call, row.Text(0), row.Number(1), row.Number(2));
    }
}

namespace {

/// The whole board, read through its index: the rows at the top, the caller's and its neighbours', and the caller's
/// position counted in the index, so that no call orders every row.
std::vector<Standing> RankWorld(Call& call, std::string_view board, Window window) {
    std::vector<Standing> standings;
    int position = 0;
    for (const auto& row : call.Db.Query(R"(SELECT user, score FROM scores WHERE board = ?1
                                            ORDER BY score DESC, scored, user LIMIT ?2)",
                                         {board, window.Top})) {
        standings.push_back({row.Text(0), row.Number(1), ++position});
    }
    const auto own =
        call.Db.First("SELECT score, scored FROM scores WHERE board = ?1 AND user = ?2", {board, call.UserId});
    if (!own) {
        return standings;
    }
    const int64_t score = own->Number(0);
    const int64_t scored = own->Number(1);
    const int ownPosition = 1 + static_cast<int>(call.Db.Number(
                                    R"(SELECT (SELECT count(*) FROM scores WHERE board = ?1 AND score > ?2) +
                                              (SELECT count(*) FROM scores WHERE board = ?1 AND score = ?2
                                                                             AND (scored, user) < (?3, ?4)))",
                                    {board, score, scored, call.UserId}));
    standings.push_back({call.UserId, score, ownPosition});

    // Those just ahead: the equal scores set earlier, then the better ones from the nearest up.
    position = ownPosition;
    for (const auto& row : call.Db.Query(R"(SELECT user, score FROM scores
                                            WHERE board = ?1 AND score = ?2 AND (scored, user) < (?3, ?4)
                                            ORDER BY scored DESC, user DESC LIMIT ?5)",
                                         {board, score, scored, call.UserId, window.Ahead})) {
        standings.push_back({row.Text(0), row.Number(1), --position});
    }
    for (const auto& row : call.Db.Query(R"(SELECT user, score FROM scores WHERE board = ?1 AND score > ?2
                                            ORDER BY score, scored DESC, user DESC LIMIT ?3)",
                                         {board, score, window.Ahead - (ownPosition - position)})) {
        standings.push_back({row.Text(0), row.Number(1), --position});
    }
    // Those just behind, the same way down.
    position = ownPosition;
    for (const auto& row : call.Db.Query(R"(SELECT user, score FROM scores
                                            WHERE board = ?1 AND score = ?2 AND (scored, user) > (?3, ?4)
                                            ORDER BY scored, user LIMIT ?5)",
                                         {board, score, scored, call.UserId, window.Behind})) {
        standings.push_back({row.Text(0), row.Number(1), ++position});
    }
    for (const auto& row : call.Db.Query(R"(SELECT user, score FROM scores WHERE board = ?1 AND score < ?2
                                            ORDER BY score DESC, scored, user LIMIT ?3)",
                                         {board, score, window.Behind - (position - ownPosition)})) {
        standings.push_back({row.Text(0), row.Number(1), ++position});
    }
    std::ranges::sort(standings, {}, &Standing::Position);
    const auto [first, last] = std::ranges::unique(standings, {}, &Standing::Position);
    standings.erase(first, last);
    return standings;
}

} // namespace

std::vector<Standing> Rank(Call& call, std::string_view board, Field field, Window window) {
    if (field == World) {
        return RankWorld(call, board, window);
    }
    // A country's or the friends' field is found through the users, and ranked whole.
    const auto rows = call.Db.Query(R"(
        WITH ranked AS MATERIALIZED (
            SELECT user, score, row_number() OVER (ORDER BY score DESC, scored, user) AS position FROM scores
            WHERE board = ?1 AND (user = ?2 OR CASE ?3
                WHEN 0 THEN 1
                WHEN 1 THEN (SELECT country FROM users WHERE id = user) =
                            (SELECT nullif(country, '') FROM users WHERE id = ?2) COLLATE NOCASE
                WHEN 2 THEN user IN (SELECT other FROM relations WHERE user = ?2 AND status = ?4) END))
        SELECT user, score, position FROM ranked
        WHERE position <= ?5 OR position - (SELECT position FROM ranked WHERE user = ?2) BETWEEN -?6 AND ?7
        ORDER BY position)",
                                    {board, call.UserId, field, Friend, window.Top, window.Ahead, window.Behind});
    std::vector<Standing> standings;
    for (const auto& row : rows) {
        standings.push_back({row.Text(0), row.Number(1), static_cast<int>(row.Number(2))});
    }
    return standings;
}

} // namespace Corvel::Server::Scores
