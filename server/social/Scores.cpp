#include "server/social/Scores.h"

#include "server/core/Call.h"
#include "server/social/Relations.h"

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

std::vector<Standing> Rank(Call& call, std::string_view board, Field field, Window window) {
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
