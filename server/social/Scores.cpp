#include "server/social/Scores.h"

#include "server/core/Call.h"
#include "server/social/Relations.h"

#include <algorithm>
#include <tuple>

namespace Corvel::Server::Scores {

void Submit(Call& call, std::string_view board, int64_t score, int64_t time) {
    call.Db.Run(R"(INSERT INTO scores (user, board, score, scored, country)
                   VALUES (?1, ?2, ?3, ?4, (SELECT lower(country) FROM users WHERE id = ?1))
                   ON CONFLICT (user, board) DO UPDATE SET score = ?3, scored = ?4 WHERE ?3 > scores.score)",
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

void MoveCountry(Call& call, std::string_view country) {
    call.Db.Run("UPDATE scores SET country = lower(?1) WHERE user = ?2 AND country <> lower(?1)",
                {country, call.UserId});
}

namespace {

/// The players of one board, or of one country on it; the scores' index holds either in order.
struct WorldField {
    std::string_view Board;

    static constexpr Sql Top = R"(SELECT user, score FROM scores WHERE board = ?1
                                  ORDER BY score DESC, scored, user LIMIT ?2)";
    static constexpr Sql Ahead = R"(SELECT (SELECT count(*) FROM scores WHERE board = ?1 AND score > ?2) +
                                           (SELECT count(*) FROM scores WHERE board = ?1 AND score = ?2
                                                                          AND (scored, user) < (?3, ?4)))";
    static constexpr Sql EqualAhead = R"(SELECT user, score FROM scores
                                         WHERE board = ?1 AND score = ?2 AND (scored, user) < (?3, ?4)
                                         ORDER BY scored DESC, user DESC LIMIT ?5)";
    static constexpr Sql BetterAhead = R"(SELECT user, score FROM scores WHERE board = ?1 AND score > ?2
                                          ORDER BY score, scored DESC, user DESC LIMIT ?3)";
    static constexpr Sql EqualBehind = R"(SELECT user, score FROM scores
                                          WHERE board = ?1 AND score = ?2 AND (scored, user) > (?3, ?4)
                                          ORDER BY scored, user LIMIT ?5)";
    static constexpr Sql WorseBehind = R"(SELECT user, score FROM scores WHERE board = ?1 AND score < ?2
                                          ORDER BY score DESC, scored, user LIMIT ?3)";

    template <class... Values>
    std::vector<Row> Ask(Call& call, Sql sql, Values... values) const {
        return call.Db.Query(sql, {Board, values...});
    }
};

struct CountryField {
    std::string_view Board;
    std::string_view Country;

    static constexpr Sql Top = R"(SELECT user, score FROM scores WHERE board = ?1 AND country = ?2
                                  ORDER BY score DESC, scored, user LIMIT ?3)";
    static constexpr Sql Ahead =
        R"(SELECT (SELECT count(*) FROM scores WHERE board = ?1 AND country = ?2 AND score > ?3) +
                  (SELECT count(*) FROM scores WHERE board = ?1 AND country = ?2 AND score = ?3
                                                 AND (scored, user) < (?4, ?5)))";
    static constexpr Sql EqualAhead = R"(SELECT user, score FROM scores
                                         WHERE board = ?1 AND country = ?2 AND score = ?3 AND (scored, user) < (?4, ?5)
                                         ORDER BY scored DESC, user DESC LIMIT ?6)";
    static constexpr Sql BetterAhead =
        R"(SELECT user, score FROM scores WHERE board = ?1 AND country = ?2 AND score > ?3
                                          ORDER BY score, scored DESC, user DESC LIMIT ?4)";
    static constexpr Sql EqualBehind = R"(SELECT user, score FROM scores
                                          WHERE board = ?1 AND country = ?2 AND score = ?3 AND (scored, user) > (?4, ?5)
                                          ORDER BY scored, user LIMIT ?6)";
    static constexpr Sql WorseBehind =
        R"(SELECT user, score FROM scores WHERE board = ?1 AND country = ?2 AND score < ?3
                                          ORDER BY score DESC, scored, user LIMIT ?4)";

    template <class... Values>
    std::vector<Row> Ask(Call& call, Sql sql, Values... values) const {
        return call.Db.Query(sql, {Board, Country, values...});
    }
};

/// A field read through the index: the rows at the top, the caller's and its neighbours', and the caller's position
/// counted in the index, so that no call orders every row.
template <class Scope>
std::vector<Standing> RankThroughIndex(Call& call, const Scope& field, Window window) {
    std::vector<Standing> standings;
    int position = 0;
    for (const auto& row : field.Ask(call, Scope::Top, int64_t{window.Top})) {
        standings.push_back({row.Text(0), row.Number(1), ++position});
    }
    const auto own =
        call.Db.First("SELECT score, scored FROM scores WHERE board = ?1 AND user = ?2", {field.Board, call.UserId});
    if (!own) {
        return standings;
    }
    const int64_t score = own->Number(0);
    const int64_t scored = own->Number(1);
    const std::string_view user = call.UserId;
    const int ownPosition = 1 + static_cast<int>(field.Ask(call, Scope::Ahead, score, scored, user).at(0).Number(0));
    standings.push_back({call.UserId, score, ownPosition});

    // Those just ahead: the equal scores set earlier, then the better ones from the nearest up.
    position = ownPosition;
    for (const auto& row : field.Ask(call, Scope::EqualAhead, score, scored, user, int64_t{window.Ahead})) {
        standings.push_back({row.Text(0), row.Number(1), --position});
    }
    for (const auto& row :
         field.Ask(call, Scope::BetterAhead, score, int64_t{window.Ahead - (ownPosition - position)})) {
        standings.push_back({row.Text(0), row.Number(1), --position});
    }
    // Those just behind, the same way down.
    position = ownPosition;
    for (const auto& row : field.Ask(call, Scope::EqualBehind, score, scored, user, int64_t{window.Behind})) {
        standings.push_back({row.Text(0), row.Number(1), ++position});
    }
    for (const auto& row :
         field.Ask(call, Scope::WorseBehind, score, int64_t{window.Behind - (position - ownPosition)})) {
        standings.push_back({row.Text(0), row.Number(1), ++position});
    }
    std::ranges::sort(standings, {}, &Standing::Position);
    const auto [first, last] = std::ranges::unique(standings, {}, &Standing::Position);
    standings.erase(first, last);
    return standings;
}

/// The caller and its friends, found through its relations; a field no larger than a friends list, ranked whole.
std::vector<Standing> RankFriends(Call& call, std::string_view board, Window window) {
    struct Entry {
        Standing Player;
        int64_t Scored = 0;
    };
    std::vector<Entry> entries;
    for (const auto& row : call.Db.Query(R"(SELECT user, score, scored FROM scores WHERE board = ?1 AND user = ?2
                                            UNION ALL
                                            SELECT scores.user, scores.score, scores.scored
                                            FROM relations CROSS JOIN scores -- or SQLite would walk the whole board
                                            WHERE relations.user = ?2 AND relations.status = ?3
                                              AND scores.user = relations.other AND scores.board = ?1)",
                                         {board, call.UserId, int64_t{Friend}})) {
        entries.push_back({{row.Text(0), row.Number(1), 0}, row.Number(2)});
    }
    std::ranges::sort(entries, [](const Entry& a, const Entry& b) {
        return std::tie(b.Player.Score, a.Scored, a.Player.UserId) <
               std::tie(a.Player.Score, b.Scored, b.Player.UserId);
    });
    const auto own = std::ranges::find(entries, call.UserId, [](const Entry& entry) { return entry.Player.UserId; });
    const int ownPosition = own == entries.end() ? 0 : 1 + static_cast<int>(own - entries.begin());
    std::vector<Standing> standings;
    for (int position = 1; position <= std::ssize(entries); ++position) {
        const bool near =
            ownPosition > 0 && position - ownPosition >= -window.Ahead && position - ownPosition <= window.Behind;
        if (position <= window.Top || near) {
            auto standing = entries[position - 1].Player;
            standing.Position = position;
            standings.push_back(std::move(standing));
        }
    }
    return standings;
}

} // namespace

std::vector<Standing> Rank(Call& call, std::string_view board, Field field, Window window) {
    switch (field) {
    case World:
        return RankThroughIndex(call, WorldField{board}, window);
    case Friends:
        return RankFriends(call, board, window);
    case Country:
        break;
    }
    const auto country = call.Db.First("SELECT lower(country) FROM users WHERE id = ?", {call.UserId});
    if (!country || country->Text(0).empty()) {
        // A player of no country is alone in it.
        const auto own = call.Db.First("SELECT score FROM scores WHERE board = ? AND user = ?", {board, call.UserId});
        return own ? std::vector<Standing>{{call.UserId, own->Number(0), 1}} : std::vector<Standing>{};
    }
    return RankThroughIndex(call, CountryField{board, country->Text(0)}, window);
}

} // namespace Corvel::Server::Scores
