#pragma once

#include <iterator>

namespace Corvel::Server {

/// Everything that belongs to a user goes with the row in `users`. Times are Unix seconds.
constexpr const char* Schema = R"(
CREATE TABLE users (
    id TEXT PRIMARY KEY,
    profile BLOB NOT NULL DEFAULT x'',  -- the PlayerData fields that the player sets
    country TEXT NOT NULL DEFAULT '',
    client_version TEXT NOT NULL DEFAULT '',
    suggestible INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL,
    updated INTEGER NOT NULL,
    last_active INTEGER NOT NULL);

CREATE TABLE identities (
    kind INTEGER NOT NULL,
    digest TEXT NOT NULL,
    user TEXT NOT NULL REFERENCES users ON DELETE CASCADE,
    sealed TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    PRIMARY KEY (kind, digest));
CREATE INDEX identities_by_user ON identities (user);

CREATE TABLE email_codes (
    address TEXT PRIMARY KEY,
    signature TEXT NOT NULL,
    tries INTEGER NOT NULL,
    expires INTEGER NOT NULL);

CREATE TABLE push_tokens (
    user TEXT PRIMARY KEY REFERENCES users ON DELETE CASCADE,
    digest TEXT NOT NULL UNIQUE,
    sealed TEXT NOT NULL,
    platform INTEGER NOT NULL,
    created INTEGER NOT NULL);

CREATE TABLE documents (
    user TEXT NOT NULL REFERENCES users ON DELETE CASCADE,
    collection TEXT NOT NULL,
    key TEXT NOT NULL,
    version TEXT NOT NULL,
    updated INTEGER NOT NULL,
    value BLOB NOT NULL,
    PRIMARY KEY (user, collection, key));

CREATE TABLE sync_locks (
    user TEXT PRIMARY KEY REFERENCES users ON DELETE CASCADE,
    master TEXT NOT NULL,
    syncing TEXT NOT NULL,
    deadline INTEGER NOT NULL);

CREATE TABLE synced_objects (
    user TEXT NOT NULL REFERENCES users ON DELETE CASCADE,
    key TEXT NOT NULL,
    sequence INTEGER NOT NULL,
    repeatable INTEGER NOT NULL,  -- the master may write this sequence once more
    updated INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY (user, key));

CREATE TABLE sync_overrides (
    user TEXT NOT NULL REFERENCES users ON DELETE CASCADE,
    key TEXT NOT NULL,
    token TEXT NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY (user, key));

-- Two rows for each pair, one from each side.
CREATE TABLE relations (
    user TEXT NOT NULL REFERENCES users ON DELETE CASCADE,
    other TEXT NOT NULL REFERENCES users ON DELETE CASCADE,
    status INTEGER NOT NULL,
    created INTEGER NOT NULL,
    details BLOB NOT NULL,  -- a Friend message that holds only the request's metadata
    PRIMARY KEY (user, other),
    CHECK (user <> other));
CREATE INDEX relations_by_other ON relations (other);

CREATE TABLE friend_invites (
    digest TEXT PRIMARY KEY,
    user TEXT NOT NULL REFERENCES users ON DELETE CASCADE,
    expires INTEGER NOT NULL);
CREATE INDEX friend_invites_by_user ON friend_invites (user);

CREATE TABLE room_invites (
    kind INTEGER NOT NULL,
    sender TEXT NOT NULL REFERENCES users ON DELETE CASCADE,
    recipient TEXT NOT NULL REFERENCES users ON DELETE CASCADE,
    room TEXT NOT NULL,
    region TEXT NOT NULL,
    status INTEGER NOT NULL,
    created INTEGER NOT NULL,
    expires INTEGER NOT NULL,
    PRIMARY KEY (sender, recipient, kind));
CREATE INDEX room_invites_by_recipient ON room_invites (recipient);

CREATE TABLE scores (
    user TEXT NOT NULL REFERENCES users ON DELETE CASCADE,
    board TEXT NOT NULL,
    score INTEGER NOT NULL,
    scored INTEGER NOT NULL,
    PRIMARY KEY (user, board));
CREATE INDEX scores_by_rank ON scores (board, score DESC, scored, user);
)";

/// Added in the second layout, so a database of the first gains them as it is opened.
constexpr const char* SessionTables = R"(
-- One row for each sign-in. Its session and refresh tokens carry the family, and only the family's latest refresh token
-- renews it, but for a few seconds the one before it, `previous`, may come again from a second call that was already on
-- its way. `kind` and `digest` name the identity that signed in.
CREATE TABLE sessions (
    family TEXT PRIMARY KEY,
    user TEXT NOT NULL REFERENCES users ON DELETE CASCADE,
    kind INTEGER NOT NULL,
    digest TEXT NOT NULL,
    refresh TEXT NOT NULL,
    previous TEXT NOT NULL DEFAULT '',
    rotated INTEGER NOT NULL DEFAULT 0,
    expires INTEGER NOT NULL);
CREATE INDEX sessions_by_user ON sessions (user);

-- Tries that a guesser or a flood would repeat, counted by the digest of what they aim at or come from. `window` is
-- when all of them are forgotten; `count`, how many that was when the latest came.
CREATE TABLE attempts (
    digest TEXT PRIMARY KEY,
    window INTEGER NOT NULL,
    count INTEGER NOT NULL);
)";

/// The third layout ranks a country's players through an index, as the world's are: each score carries its player's
/// country, in lower case.
constexpr const char* ScoresByCountry = R"(
ALTER TABLE scores ADD COLUMN country TEXT NOT NULL DEFAULT '';
UPDATE scores SET country = (SELECT lower(users.country) FROM users WHERE users.id = scores.user);
CREATE INDEX scores_by_country ON scores (board, country, score DESC, scored, user);
)";

/// The fourth layout is for servers that share the database. It knows where each party room lives: the rooms' address
/// and certificate pin of the server that holds it, and when that server last said that it still does; and each
/// player's latest presence ping, which one server alone keeps in memory.
constexpr const char* SharedServers = R"(
CREATE TABLE room_homes (
    room TEXT PRIMARY KEY,
    address TEXT NOT NULL,
    pin TEXT NOT NULL,
    seen INTEGER NOT NULL);
CREATE INDEX room_homes_by_address ON room_homes (address);

CREATE TABLE presence (
    user TEXT PRIMARY KEY REFERENCES users ON DELETE CASCADE,
    installation TEXT NOT NULL,
    presence BLOB NOT NULL,
    pinged INTEGER NOT NULL);
)";

/// The fifth layout: a check of the secret that finds identities, so that a server of a shared database whose
/// server.conf is not the community's is refused rather than make accounts anew for players that it cannot find.
constexpr const char* CommunityCheck = R"(
CREATE TABLE community (
    digest_check TEXT NOT NULL);
)";

/// The sixth layout ranks a player in a time that does not grow with the board. Each score carries `place`, one number
/// that orders a board as it ranks: the better score first, of two equal ones the earlier, and of two set in the same
/// second the lower user id, which the indexes put after it. The best score that a board keeps is below 2^30, and a
/// time is Unix seconds below 2^32: `place` is (2^30 - score) * 2^32 + scored.
///
/// `score_runs` cuts the order of each board, and of each country on it, into runs of neighbours and counts them: a
/// player's position is the sum of the runs ahead of its own and the players ahead of it in its own run, so that no
/// call counts more than a run's worth of rows. A run starts at (`place`, `user`), which need not be a player's, and
/// holds every player from there up to the next run's start; a field's first run starts before every place, at -1.
/// `country` is empty for the whole board. The scores' writers keep the sizes true in the transactions that change
/// the scores.
constexpr const char* ScoresInRuns = R"(
ALTER TABLE scores ADD COLUMN place INTEGER NOT NULL DEFAULT 0;
DROP INDEX scores_by_rank;
DROP INDEX scores_by_country;
CREATE INDEX scores_in_place ON scores (board, place, user);
CREATE INDEX scores_in_country_place ON scores (board, country, place, user);

CREATE TABLE score_runs (
    board TEXT NOT NULL,
    country TEXT NOT NULL,
    place INTEGER NOT NULL,
    user TEXT NOT NULL,
    size INTEGER NOT NULL,
    PRIMARY KEY (board, country, place, user));
)";

/// Gives every score its place and cuts the boards into runs anew, from the scores alone: the seventh layout, which
/// fills the runs of a database of an earlier one, and what a recovery runs once it has copied what it could read.
constexpr const char* CountScoreRuns = R"(
UPDATE scores SET place = (1073741824 - score) * 4294967296 + scored
WHERE place <> (1073741824 - score) * 4294967296 + scored;
DELETE FROM score_runs;
INSERT INTO score_runs (board, country, place, user, size)
SELECT ordered.board, '', CASE WHEN n = 1 THEN -1 ELSE place END, CASE WHEN n = 1 THEN '' ELSE user END,
       CASE WHEN total - n < 1024 THEN total - n + 1 ELSE 1024 END
FROM (SELECT board, place, user, row_number() OVER (PARTITION BY board ORDER BY place, user) AS n FROM scores) AS ordered
JOIN (SELECT board, count(*) AS total FROM scores GROUP BY board) AS fields ON fields.board = ordered.board
WHERE n % 1024 = 1;
INSERT INTO score_runs (board, country, place, user, size)
SELECT ordered.board, ordered.country, CASE WHEN n = 1 THEN -1 ELSE place END,
       CASE WHEN n = 1 THEN '' ELSE user END, CASE WHEN total - n < 1024 THEN total - n + 1 ELSE 1024 END
FROM (SELECT board, country, place, user, row_number() OVER (PARTITION BY board, country ORDER BY place, user) AS n
      FROM scores WHERE country <> '') AS ordered
JOIN (SELECT board, country, count(*) AS total FROM scores GROUP BY board, country) AS fields
  ON fields.board = ordered.board AND fields.country = ordered.country
WHERE n % 1024 = 1;
)";

/// Where each friend request came from, kept on the recipient's side, so that one network cannot fill a player's
/// requests: the sender's network and its wider site (`Attempts::NetworkOfPeer`, `WideNetworkOfPeer`). Requests made
/// before it have none.
constexpr const char* RequestSources = R"(
CREATE TABLE IF NOT EXISTS request_sources (
    user TEXT NOT NULL,
    other TEXT NOT NULL,
    network TEXT NOT NULL,
    site TEXT NOT NULL,
    PRIMARY KEY (user, other),
    FOREIGN KEY (user, other) REFERENCES relations ON DELETE CASCADE);
)";

/// The id of the latest submission that each score took in, which the game sends with its own: a game that was not
/// told whether its submission landed learns it from the next answer, and counts its points once. Scores from before it
/// have none.
constexpr const char* ScoreSubmissions = R"(
ALTER TABLE scores ADD COLUMN submission TEXT NOT NULL DEFAULT '';
)";

/// Each identity keeps its latest sixteen session families (`FamiliesOfIdentity`), and the ended ones are found by
/// their end: a database of an earlier layout, which kept a family for each sign-in, keeps the latest of each.
constexpr const char* FewSessions = R"(
DELETE FROM sessions WHERE family IN (
    SELECT family FROM (
        SELECT family, row_number() OVER (PARTITION BY user, kind, digest ORDER BY expires DESC, rowid DESC) AS latest
        FROM sessions) AS ranked
    WHERE latest > 16);
CREATE INDEX sessions_by_end ON sessions (expires);
)";

/// The days on which each account's game played, which its standing counts (`Standing`): the latest such day, days
/// since the Unix epoch in UTC, and how many there were. An account of an earlier layout counts its first day, and a
/// second if it was seen on a later day than it was made.
constexpr const char* PlayDays = R"(
ALTER TABLE users ADD COLUMN days_played INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN played_day INTEGER NOT NULL DEFAULT 0;
UPDATE users SET days_played = CASE WHEN last_active / 86400 > created / 86400 THEN 2 ELSE 1 END,
                 played_day = last_active / 86400;
)";

/// The site (an IPv4 /24, an IPv6 /48) that each account was made from, as `Attempts::SiteOfPeer` names it, so that
/// what one site's crowd of new accounts keeps is bounded apart (`StoreQuota`). Accounts of an earlier layout have
/// none.
constexpr const char* AccountSites = R"(
ALTER TABLE users ADD COLUMN site TEXT NOT NULL DEFAULT '';
CREATE INDEX users_by_site ON users (site);
)";

/// When each account rose to a player's and to a regular's level (`Standing::Rise`), Unix seconds, 0 until it did. An
/// account of an earlier layout that had saved and played stands as a player since it was made, and one seen a day
/// after it was made, on two days, as a regular since it was last seen.
constexpr const char* LevelRises = R"(
ALTER TABLE users ADD COLUMN played_since INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN regular_since INTEGER NOT NULL DEFAULT 0;
UPDATE users SET played_since = CASE WHEN created > 0 THEN created ELSE 1 END
WHERE days_played >= 1 AND (EXISTS (SELECT 1 FROM documents WHERE documents.user = users.id)
                            OR EXISTS (SELECT 1 FROM synced_objects WHERE synced_objects.user = users.id));
UPDATE users SET regular_since = last_active
WHERE played_since > 0 AND days_played >= 2 AND last_active - created >= 86400;
)";

/// Every layout, oldest first: a database of layout N runs those after its own, in order.
constexpr const char* Layouts[] = {Schema,       SessionTables,  ScoresByCountry, SharedServers,    CommunityCheck,
                                   ScoresInRuns, CountScoreRuns, RequestSources,  ScoreSubmissions, FewSessions,
                                   PlayDays,     AccountSites,   LevelRises};

constexpr int SchemaVersion = static_cast<int>(std::size(Layouts));

} // namespace Corvel::Server
