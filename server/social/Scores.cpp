#include "server/social/Scores.h"

#include "server/core/Call.h"
#include "server/social/Relations.h"

#include <algorithm>
#include <tuple>

namespace Corvel::Server::Scores {
namespace {

/// Scores and times, as the scores' `place` packs them (see `ScoresInRuns`).
constexpr int64_t ScoreSpan = int64_t{1} << 30;
constexpr int64_t TimeSpan = int64_t{1} << 32;
/// A run is cut in two once it holds more players than this, and two neighbours that hold no more than half of it
/// between them become one: a count never reads more scores than this, and a board keeps at most one run for every
/// 512 of its players.
constexpr int64_t MaxRun = 2048;
/// Where the first run of every field starts: before every place.
constexpr int64_t FirstPlace = -1;

int64_t PlaceOf(int64_t score, int64_t scored) {
    return (ScoreSpan - std::clamp<int64_t>(score, 0, ScoreSpan - 1)) * TimeSpan +
           std::clamp<int64_t>(scored, 0, TimeSpan - 1);
}

/// The players of one board, or of one country on it (`Country`, empty for the whole board), each of whom the index
/// finds by place.
struct Ranking {
    std::string_view Board;
    std::string_view Country;

    /// The statements that read the scores themselves differ between the two fields; those of the runs do not.
    struct Statements {
        Sql Top;
        Sql Ahead;
        Sql Behind;
        /// The scores from a run's start up to a place, and the one so far into a run.
        Sql Counted;
        Sql Nth;
    };

    static constexpr Statements WholeBoard{
        R"(SELECT user, score FROM scores WHERE board = ?1 AND ?2 = ''
           ORDER BY place, user LIMIT ?3)",
        R"(SELECT user, score FROM scores WHERE board = ?1 AND ?2 = '' AND (place, user) < (?3, ?4)
           ORDER BY place DESC, user DESC LIMIT ?5)",
        R"(SELECT user, score FROM scores WHERE board = ?1 AND ?2 = '' AND (place, user) > (?3, ?4)
           ORDER BY place, user LIMIT ?5)",
        R"(SELECT count(*) FROM scores
           WHERE board = ?1 AND ?2 = '' AND (place, user) >= (?3, ?4) AND (place, user) < (?5, ?6))",
        R"(SELECT place, user FROM scores WHERE board = ?1 AND ?2 = '' AND (place, user) >= (?3, ?4)
           ORDER BY place, user LIMIT 1 OFFSET ?5)",
    };
    static constexpr Statements OneCountry{
        R"(SELECT user, score FROM scores WHERE board = ?1 AND country = ?2
           ORDER BY place, user LIMIT ?3)",
        R"(SELECT user, score FROM scores WHERE board = ?1 AND country = ?2 AND (place, user) < (?3, ?4)
           ORDER BY place DESC, user DESC LIMIT ?5)",
        R"(SELECT user, score FROM scores WHERE board = ?1 AND country = ?2 AND (place, user) > (?3, ?4)
           ORDER BY place, user LIMIT ?5)",
        R"(SELECT count(*) FROM scores
           WHERE board = ?1 AND country = ?2 AND (place, user) >= (?3, ?4) AND (place, user) < (?5, ?6))",
        R"(SELECT place, user FROM scores WHERE board = ?1 AND country = ?2 AND (place, user) >= (?3, ?4)
           ORDER BY place, user LIMIT 1 OFFSET ?5)",
    };

    const Statements& Queries() const { return Country.empty() ? WholeBoard : OneCountry; }

    template <class... Values>
    std::vector<Row> Ask(Call& call, Server::Sql sql, Values... values) const {
        return call.Db.Query(sql, {Board, Country, values...});
    }
};

/// A player's spot in a field's order, or a run's start.
struct Spot {
    int64_t Place = 0;
    std::string User;
};

struct Run {
    Spot Start;
    int64_t Size = 0;
};

Run ReadRun(const Row& row) {
    return {{row.Number(0), row.Text(1)}, row.Number(2)};
}

/// The run that holds the spot: the last that starts at or before it.
std::optional<Run> RunAt(Call& call, const Ranking& field, const Spot& spot) {
    const auto rows = field.Ask(call, R"(SELECT place, user, size FROM score_runs
                                         WHERE board = ?1 AND country = ?2 AND (place, user) <= (?3, ?4)
                                         ORDER BY place DESC, user DESC LIMIT 1)",
                                spot.Place, std::string_view(spot.User));
    return rows.empty() ? std::nullopt : std::optional(ReadRun(rows.front()));
}

std::optional<Run> NextRun(Call& call, const Ranking& field, const Run& run) {
    const auto rows = field.Ask(call, R"(SELECT place, user, size FROM score_runs
                                         WHERE board = ?1 AND country = ?2 AND (place, user) > (?3, ?4)
                                         ORDER BY place, user LIMIT 1)",
                                run.Start.Place, std::string_view(run.Start.User));
    return rows.empty() ? std::nullopt : std::optional(ReadRun(rows.front()));
}

void Resize(Call& call, const Ranking& field, const Run& run, int64_t size) {
    field.Ask(call, "UPDATE score_runs SET size = ?5 WHERE board = ?1 AND country = ?2 AND place = ?3 AND user = ?4",
              run.Start.Place, std::string_view(run.Start.User), size);
}

void Drop(Call& call, const Ranking& field, const Run& run) {
    field.Ask(call, "DELETE FROM score_runs WHERE board = ?1 AND country = ?2 AND place = ?3 AND user = ?4",
              run.Start.Place, std::string_view(run.Start.User));
}

/// Joins the run with the next when the two would make a small one.
bool JoinNext(Call& call, const Ranking& field, const Run& run) {
    const auto next = NextRun(call, field, run);
    if (!next || run.Size + next->Size > MaxRun / 2) {
        return false;
    }
    Drop(call, field, *next);
    Resize(call, field, run, run.Size + next->Size);
    return true;
}

/// Counts a player who came to the spot, or who left it, in the run that holds it, and keeps the runs in shape: a
/// run grown past its limit is cut at its middle player, and a shrunk one joins a neighbour.
void Count(Call& call, const Ranking& field, const Spot& spot, int64_t change) {
    if (change > 0) {
        field.Ask(call, R"(INSERT INTO score_runs (board, country, place, user, size) VALUES (?1, ?2, ?3, '', 0)
                           ON CONFLICT DO NOTHING)",
                  FirstPlace);
    }
    auto run = RunAt(call, field, spot).value();
    run.Size += change;
    Resize(call, field, run, run.Size);
    if (run.Size > MaxRun) {
        const int64_t kept = run.Size / 2;
        const auto middle =
            field.Ask(call, field.Queries().Nth, run.Start.Place, std::string_view(run.Start.User), kept).at(0);
        field.Ask(call, "INSERT INTO score_runs (board, country, place, user, size) VALUES (?1, ?2, ?3, ?4, ?5)",
                  middle.Number(0), std::string_view(middle.Text(1)), run.Size - kept);
        Resize(call, field, run, kept);
    } else if (change < 0) {
        // Either of its two neighbours may now make a small run with it.
        if (run.Size == 0 && run.Start.Place != FirstPlace) {
            // Its stretch of the order falls to the run before, which holds none of it.
            Drop(call, field, run);
        } else {
            JoinNext(call, field, run);
        }
        if (run.Start.Place != FirstPlace) {
            // Only the first run has none before it.
            const auto rows = field.Ask(call, R"(SELECT place, user, size FROM score_runs
                                                 WHERE board = ?1 AND country = ?2 AND (place, user) < (?3, ?4)
                                                 ORDER BY place DESC, user DESC LIMIT 1)",
                                        run.Start.Place, std::string_view(run.Start.User));
            JoinNext(call, field, ReadRun(rows.at(0)));
        }
    }
}

/// A stored score, and the fields that count it.
struct Stored {
    int64_t Score = 0;
    int64_t Place = 0;
    std::string Country;
    std::string Submission;
};

std::optional<Stored> Find(Call& call, std::string_view board, std::string_view userId) {
    const auto row = call.Db.First(
        "SELECT score, place, country, submission FROM scores WHERE user = ?1 AND board = ?2", {userId, board});
    return row ? std::optional(Stored{row->Number(0), row->Number(1), row->Text(2), row->Text(3)}) : std::nullopt;
}

/// Counts the score in the whole board and in its country, or no longer.
void CountIn(Call& call, std::string_view board, const Stored& stored, std::string_view userId, int64_t change) {
    const Spot spot{stored.Place, std::string(userId)};
    Count(call, Ranking{board, ""}, spot, change);
    if (!stored.Country.empty()) {
        Count(call, Ranking{board, stored.Country}, spot, change);
    }
}

void ForgetOne(Call& call, std::string_view board, std::string_view userId) {
    if (const auto stored = Find(call, board, userId)) {
        call.Db.Run("DELETE FROM scores WHERE user = ? AND board = ?", {userId, board});
        CountIn(call, board, *stored, userId, -1);
    }
}

} // namespace

void Submit(Call& call, std::string_view board, int64_t score, int64_t time, std::string_view submission) {
    auto stored = Find(call, board, call.UserId);
    if (stored && score <= stored->Score) {
        // One that carried the very score that the board holds is taken in all the same, and the same one again
        // changes nothing; a late copy of an older one, which carried less, is not taken in.
        if (!submission.empty() && score == stored->Score && submission != stored->Submission) {
            call.Db.Run("UPDATE scores SET submission = ?3 WHERE user = ?1 AND board = ?2",
                        {call.UserId, board, submission});
        }
        return;
    }
    if (stored) {
        CountIn(call, board, *stored, call.UserId, -1);
        stored->Place = PlaceOf(score, time);
        call.Db.Run("UPDATE scores SET score = ?3, scored = ?4, place = ?5, "
                    "submission = CASE WHEN ?6 = '' THEN submission ELSE ?6 END WHERE user = ?1 AND board = ?2",
                    {call.UserId, board, score, time, stored->Place, submission});
    } else {
        const auto country = call.Db.First("SELECT lower(country) FROM users WHERE id = ?", {call.UserId});
        stored = Stored{score, PlaceOf(score, time), country ? country->Text(0) : std::string(), {}};
        call.Db.Run(R"(INSERT INTO scores (user, board, score, scored, place, country, submission)
                       VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7))",
                    {call.UserId, board, score, time, stored->Place, std::string_view(stored->Country), submission});
    }
    CountIn(call, board, *stored, call.UserId, +1);
}

std::string CountedSubmission(Call& call, std::string_view board) {
    const auto stored = Find(call, board, call.UserId);
    return stored ? stored->Submission : std::string();
}

void Remove(Call& call, std::string_view board) {
    ForgetOne(call, board, call.UserId);
}

void Forget(Call& call, std::string_view userId) {
    for (const auto& row : call.Db.Query("SELECT board FROM scores WHERE user = ?", {userId})) {
        ForgetOne(call, row.Text(0), userId);
    }
}

void Inherit(Call& call, std::string_view userId) {
    for (const auto& row : call.Db.Query("SELECT board, score, scored FROM scores WHERE user = ?", {userId})) {
        Submit(call, row.Text(0), row.Number(1), row.Number(2));
    }
}

void MoveCountry(Call& call, std::string_view country) {
    // As SQLite's lower() and PostgreSQL's in the C collation lower it: the letters of ASCII alone.
    std::string lower(country);
    std::ranges::transform(lower, lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    const auto rows = call.Db.Query("SELECT board, place, country FROM scores WHERE user = ?1 AND country <> ?2",
                                    {call.UserId, std::string_view(lower)});
    if (rows.empty()) {
        return;
    }
    call.Db.Run("UPDATE scores SET country = ?1 WHERE user = ?2 AND country <> ?1",
                {std::string_view(lower), call.UserId});
    for (const auto& row : rows) {
        const Spot spot{row.Number(1), call.UserId};
        if (!row.Text(2).empty()) {
            Count(call, Ranking{row.Text(0), row.Text(2)}, spot, -1);
        }
        if (!lower.empty()) {
            Count(call, Ranking{row.Text(0), lower}, spot, +1);
        }
    }
}

namespace {

/// A field read through the index and its runs: the rows at the top, the caller's and its neighbours', and the
/// caller's position, which is what the runs ahead of its own hold and what its own holds ahead of it.
std::vector<Standing> RankInField(Call& call, const Ranking& field, Window window) {
    std::vector<Standing> standings;
    int position = 0;
    for (const auto& row : field.Ask(call, field.Queries().Top, int64_t{window.Top})) {
        standings.push_back({row.Text(0), row.Number(1), ++position});
    }
    const auto own =
        call.Db.First("SELECT score, place FROM scores WHERE board = ?1 AND user = ?2", {field.Board, call.UserId});
    if (!own) {
        return standings;
    }
    const int64_t score = own->Number(0);
    const Spot spot{own->Number(1), call.UserId};
    const std::string_view user = call.UserId;
    // Every player of a field is in one of its runs; one who is not in the field starts none.
    const auto run = RunAt(call, field, spot).value_or(Run{{FirstPlace, ""}, 0});
    const std::string_view start = run.Start.User;
    const int64_t ahead =
        field
            .Ask(call, R"(SELECT coalesce(sum(size), 0) FROM score_runs
                           WHERE board = ?1 AND country = ?2 AND (place, user) < (?3, ?4))",
                 run.Start.Place, start)
            .at(0)
            .Number(0) +
        field.Ask(call, field.Queries().Counted, run.Start.Place, start, spot.Place, user).at(0).Number(0);
    const int ownPosition = 1 + static_cast<int>(ahead);
    standings.push_back({call.UserId, score, ownPosition});

    position = ownPosition;
    for (const auto& row : field.Ask(call, field.Queries().Ahead, spot.Place, user, int64_t{window.Ahead})) {
        standings.push_back({row.Text(0), row.Number(1), --position});
    }
    position = ownPosition;
    for (const auto& row : field.Ask(call, field.Queries().Behind, spot.Place, user, int64_t{window.Behind})) {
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
        return RankInField(call, Ranking{board, ""}, window);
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
    return RankInField(call, Ranking{board, country->Text(0)}, window);
}

} // namespace Corvel::Server::Scores
