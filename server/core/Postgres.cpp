/*
 * Runs statements written for SQLite on a PostgreSQL database through libpq. ForPostgres and
 * LayoutForPostgres rewrite the text, both by way of Translate, which leaves literals, quoted
 * names and comments alone. A PostgresConnection works inside the transaction that Begin opens and
 * Commit or RollBack ends, and Query prepares each statement once in a session and reuses it. A
 * writer holds two locks for its transaction, a mutex shared within the process and an advisory
 * lock in the database. Check sorts failures into Stale for a transaction to run again, Outage for
 * a database out of reach, and plain errors.
 */
#include "server/core/Postgres.h"

#include "server/core/Status.h"

#include <fmt/format.h>
#include <libpq-fe.h>

#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <unordered_map>

namespace Corvel::Server {
namespace {

/// The types that the answers' numbers come in.
constexpr Oid BoolType = 16;
constexpr Oid BytesType = 17;
constexpr Oid Int8Type = 20;
constexpr Oid Int2Type = 21;
constexpr Oid Int4Type = 23;
constexpr Oid NumericType = 1700;

/// What PostgreSQL says when a reader's moment is older than a write that it would now make.
constexpr std::string_view SerializationFailure = "40001";
constexpr std::string_view DeadlockDetected = "40P01";

/// Held while a new connection makes the engine's own table, so that two servers that start together make it once.
constexpr int64_t SetUpLock = 0x636f7276656c;
/// Held by the one writer of every server that shares the database, until its transaction ends.
constexpr int64_t WriterLock = SetUpLock + 1;

/// Names that PostgreSQL reserves and the tables use as columns.
constexpr std::array ReservedNames{std::string_view("user"), std::string_view("window")};

// The cast matters: a negative char, such as a byte of UTF-8 text, is undefined input for isalnum.
bool IsNamePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// Copies `text` through `change`, which sees each stretch of it that is neither a literal, a quoted name nor a
/// comment, and which returns how much of the stretch it took.
template <class Change>
std::string Translate(std::string_view text, Change change) {
    std::string out;
    out.reserve(text.size() + 16);
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        // A doubled quote needs no case of its own: 'it''s' is copied as the two literals 'it' and
        // 's', one right after the other. A literal left open runs to the end of the text.
        if (c == '\'' || c == '"') {
            const size_t end = text.find(c, at + 1);
            const size_t stop = end == std::string_view::npos ? text.size() : end + 1;
            out.append(text.substr(at, stop - at));
            at = stop;
        } else if (text.substr(at, 2) == "--") {
            const size_t end = text.find('\n', at);
            const size_t stop = end == std::string_view::npos ? text.size() : end;
            out.append(text.substr(at, stop - at));
            at = stop;
        } else {
            // What `change` returns must be at least 1, or the loop would stay where it is. It may
            // also look at `out` for what came before.
            at += change(text.substr(at), at == 0 || !IsNamePart(text[at - 1]), out);
        }
    }
    return out;
}

/// A name at the start of `text`, if one starts there.
std::string_view NameAt(std::string_view text, bool startsName) {
    if (!startsName || text.empty() || !IsNamePart(text[0])) {
        return {};
    }
    size_t length = 0;
    while (length < text.size() && IsNamePart(text[length])) {
        ++length;
    }
    return text.substr(0, length);
}

// Query refuses a write inside a reader's transaction by this answer. Whatever does not start with
// SELECT or WITH counts as a write, and a WITH statement does when one of the three verbs stands
// anywhere in its text, in capitals.
bool IsWrite(std::string_view statement) {
    const auto first = statement.find_first_not_of(" \n\t(");
    const auto word = statement.substr(first == std::string_view::npos ? 0 : first, 6);
    auto upper = std::string(word);
    for (auto& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (upper == "SELECT") {
        return false;
    }
    if (upper.starts_with("WITH")) {
        for (const auto verb : {"INSERT", "UPDATE", "DELETE"}) {
            if (statement.find(verb) != std::string_view::npos) {
                return true;
            }
        }
        return false;
    }
    return true;
}

std::string DecodeHex(std::string_view text) {
    // Bytes come as "\x" and two hexadecimal digits each.
    std::string bytes;
    bytes.reserve(text.size() / 2);
    // Starts after the "\x": the text "\x4f6b" gives the two bytes 0x4f and 0x6b.
    for (size_t at = 2; at + 1 < text.size(); at += 2) {
        unsigned value = 0;
        std::from_chars(text.data() + at, text.data() + at + 2, value, 16);
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// Reading stops at the first character that is no digit, so a numeric "12.50" gives 12. Text
// without a number gives 0, and so does a number too large for 64 bits.
int64_t ParseNumber(std::string_view text) {
    int64_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

struct ResultCloser {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultCloser>;

class PostgresConnection final : public DatabaseConnection {
public:
    // The mutex is only tied to the lock here and not taken; Begin takes it for a writer. A throw
    // from the constructor still closes the connection, which also lets go of the advisory lock if
    // it was held.
    PostgresConnection(const std::string& address, std::mutex& writer)
        : _connection(PQconnectdb(address.c_str())), _writer(writer, std::defer_lock) {
        if (PQstatus(_connection.get()) != CONNECTION_OK) {
            throw Outage(fmt::format("Cannot reach the database: {}", ErrorText()));
        }
        Exec("SET client_min_messages = WARNING");
        Exec(fmt::format("SELECT pg_advisory_lock({})", SetUpLock));
        Exec("CREATE TABLE IF NOT EXISTS layout (version BIGINT NOT NULL);"
             "INSERT INTO layout SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM layout)");
        Exec(fmt::format("SELECT pg_advisory_unlock({})", SetUpLock));
    }

    // The process's mutex comes before the database's lock, so that of the connections sharing it
    // only one at a time waits in the database. When the BEGIN fails the mutex stays held, until
    // RollBack reaches End. A reader's moment is set by its first query, not by the BEGIN itself.
    void Begin(Intent intent) override {
        _intent = intent;
        if (intent == Intent::Write) {
            _writer.lock();
        }
        // A writer waits for the writers before it, in every server, and its statements each see what they committed;
        // a reader sees one moment throughout.
        const auto begin = intent == Intent::Write ? fmt::format("BEGIN ISOLATION LEVEL READ COMMITTED; "
                                                                 "SELECT pg_advisory_xact_lock({})",
                                                                 WriterLock)
                                                   : std::string("BEGIN ISOLATION LEVEL REPEATABLE READ");
        if (const Result result(PQexec(_connection.get(), begin.c_str()));
            PQstatus(_connection.get()) == CONNECTION_BAD) {
            // The database restarted, or the network failed: a new session, without the statements prepared in the
            // old one.
            PQreset(_connection.get());
            _statements.clear();
            // The same opening again, on the new session; a second failure goes through Check and
            // is thrown.
            Exec(begin);
        } else {
            Check(result.get());
        }
    }

    // If the COMMIT throws, End is not reached and a writer still holds the mutex, so RollBack
    // must follow.
    void Commit() override {
        Exec("COMMIT");
        End();
    }

    // With no transaction open nothing is sent. On a lost connection the status is unknown rather
    // than idle; the ROLLBACK is tried, its failure ignored, and the mutex let go all the same.
    void RollBack() noexcept override {
        if (PQtransactionStatus(_connection.get()) != PQTRANS_IDLE) {
            Result(PQexec(_connection.get(), "ROLLBACK"));
        }
        End();
    }

    // Parameters go in binary and answers come back as text, which Rows relies on. `changed` gets
    // the number of rows that the server reports for the statement.
    std::vector<Row> Query(Sql sql, Parameters parameters, int& changed) override {
        const auto& statement = Prepare(sql, parameters);
        if (_intent == Intent::Read && statement.Writes) {
            // Another server may have written since this reader's moment began, which it cannot tell: it starts again
            // as a writer.
            throw Database::Stale{};
        }
        std::vector<std::string> numbers;
        // Needed for more than speed: `values` keeps pointers into these strings, and strings this
        // short usually hold their bytes inside themselves, so growing the vector would move the
        // bytes and leave the pointers dangling.
        numbers.reserve(parameters.size());
        std::vector<const char*> values;
        std::vector<int> lengths;
        for (const auto& parameter : parameters) {
            if (const auto* number = std::get_if<int64_t>(&parameter)) {
                // Network order.
                auto& bytes = numbers.emplace_back(8, '\0');
                for (int at = 0; at < 8; ++at) {
                    // The highest byte goes first: 258 is sent as six zero bytes, then 1 and 2.
                    bytes[at] = static_cast<char>(static_cast<uint64_t>(*number) >> (56 - 8 * at));
                }
                values.push_back(bytes.data());
                lengths.push_back(8);
            } else {
                const auto bytes = std::holds_alternative<Blob>(parameter) ? std::get<Blob>(parameter).Bytes
                                                                           : std::get<std::string_view>(parameter);
                // libpq takes a null pointer for an SQL NULL, so an empty view without data is
                // given an address and stays an empty value.
                values.push_back(bytes.data() ? bytes.data() : "");
                lengths.push_back(static_cast<int>(bytes.size()));
            }
        }
        const std::vector<int> formats(values.size(), 1);
        const Result result(PQexecPrepared(_connection.get(), statement.Name.c_str(), static_cast<int>(values.size()),
                                           values.data(), lengths.data(), formats.data(), 0));
        Check(result.get());
        changed = ParseNumber(PQcmdTuples(result.get()));
        return Rows(result.get());
    }

    void RunScript(const char* script) override { Exec(LayoutForPostgres(script)); }

    int Layout() override {
        const Result result(PQexec(_connection.get(), "SELECT version FROM layout"));
        Check(result.get());
        return PQntuples(result.get()) == 0 ? 0 : static_cast<int>(ParseNumber(PQgetvalue(result.get(), 0, 0)));
    }

    void SetLayout(int layout) override { Exec(fmt::format("UPDATE layout SET version = {}", layout)); }

private:
    struct Closer {
        void operator()(PGconn* connection) const { PQfinish(connection); }
    };

    struct Prepared {
        std::string Name;
        bool Writes = false;
    };

    void End() noexcept {
        // Readers never took the mutex, and unlocking a lock that is not held would throw, here
        // out of a noexcept function.
        if (_writer.owns_lock()) {
            _writer.unlock();
        }
    }

    // Statements are found again by the address of their text, not by its content, so the text at
    // an address must stay the same while the connection lives. The key also has a letter for each
    // parameter: a statement given a number and then a text ends in ":nt", and the same one given
    // two texts is prepared apart, since the declared types differ.
    const Prepared& Prepare(Sql sql, Parameters parameters) {
        // Numbers go as 64-bit integers; text and bytes take the type that their place in the statement gives them.
        std::string key = fmt::format("{}:", static_cast<const void*>(sql.Text));
        std::vector<Oid> types;
        for (const auto& parameter : parameters) {
            const bool number = std::holds_alternative<int64_t>(parameter);
            types.push_back(number ? Int8Type : 0);
            key.push_back(number ? 'n' : 't');
        }
        auto& prepared = _statements[key];
        if (prepared.Name.empty()) {
            const auto name = fmt::format("s{}", _statements.size());
            const auto text = ForPostgres(sql.Text);
            const Result result(
                PQprepare(_connection.get(), name.c_str(), text.c_str(), static_cast<int>(types.size()), types.data()));
            Check(result.get());
            prepared = {name, IsWrite(sql.Text)};
        }
        return prepared;
    }

    static std::vector<Row> Rows(PGresult* result) {
        std::vector<Row> rows;
        const int columns = PQnfields(result);
        for (int row = 0; row < PQntuples(result); ++row) {
            std::vector<Row::Cell> cells(columns);
            for (int column = 0; column < columns; ++column) {
                // A null leaves the cell as it was constructed, with neither number nor text set.
                if (PQgetisnull(result, row, column)) {
                    continue;
                }
                const std::string_view value(PQgetvalue(result, row, column), PQgetlength(result, row, column));
                switch (PQftype(result, column)) {
                case BoolType:
                    // The server writes booleans as "t" and "f"; they become 1 and 0, as SQLite
                    // has them.
                    cells[column].Number = value == "t";
                    break;
                case Int2Type:
                case Int4Type:
                case Int8Type:
                // PostgreSQL sums 64-bit integers into a numeric, so totals arrive as this type.
                case NumericType:
                    cells[column].Number = ParseNumber(value);
                    break;
                case BytesType:
                    cells[column].Text = DecodeHex(value);
                    break;
                default:
                    // Types not named above keep the text that the server wrote for them.
                    cells[column].Text = value;
                }
            }
            rows.emplace_back(std::move(cells));
        }
        return rows;
    }

    void Exec(const std::string& script) {
        const Result result(PQexec(_connection.get(), script.c_str()));
        Check(result.get());
    }

    // Takes a null result too, which libpq reports as a fatal error without a state; the
    // connection's own status then decides. The message is read from the connection, so this must
    // run before the next command on it.
    void Check(PGresult* result) {
        const auto status = PQresultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            return;
        }
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        // Both mean that the transaction lost to another one, not that its statement is wrong.
        if (state && (state == SerializationFailure || state == DeadlockDetected)) {
            throw Database::Stale{};
        }
        // The connection is lost, the database is shutting down or starting, or it lacks the disk, memory or
        // connections for now.
        const std::string_view kind = state ? state : "";
        // Only the start of the state is compared, as it names the class of the error: "53300",
        // too many connections, is an Outage, while "23505", a duplicate key, is a plain error.
        if (PQstatus(_connection.get()) == CONNECTION_BAD || kind.starts_with("08") || kind.starts_with("57P") ||
            kind.starts_with("53")) {
            throw Outage(fmt::format("Database: {}", ErrorText()));
        }
        throw std::runtime_error(fmt::format("Database: {}", ErrorText()));
    }

    std::string ErrorText() const {
        std::string text = PQerrorMessage(_connection.get());
        // libpq ends its messages with a line break, which would otherwise end up inside the
        // exception's text.
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
            text.pop_back();
        }
        return text;
    }

    std::unique_ptr<PGconn, Closer> _connection;
    std::unique_lock<std::mutex> _writer;
    std::unordered_map<std::string, Prepared> _statements;
    // Starts as Write, so that a statement run before the first Begin is not refused as a
    // reader's.
    Intent _intent = Intent::Write;
};

} // namespace

// The connection keeps a reference to `writer`, which must outlive it.
std::unique_ptr<DatabaseConnection> ConnectPostgres(const std::string& address, std::mutex& writer) {
    return std::make_unique<PostgresConnection>(address, writer);
}

std::string ForPostgres(std::string_view statement) {
    int next = 0;
    return Translate(statement, [&](std::string_view rest, bool startsName, std::string& out) -> size_t {
        if (rest[0] == '?') {
            size_t digits = 1;
            while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) {
                ++digits;
            }
            // Bare marks are numbered in the order they stand, so "a = ? AND b = ?" becomes "a =
            // $1 AND b = $2"; a numbered one keeps its number, "?2" as "$2".
            out += digits > 1 ? fmt::format("${}", rest.substr(1, digits - 1)) : fmt::format("${}", ++next);
            return digits;
        }
        const auto name = NameAt(rest, startsName);
        if (name.empty()) {
            out.push_back(rest[0]);
            return 1;
        }
        // Names are compared whole and by case: user is quoted, while user_id and the keyword
        // WINDOW in capitals pass as they are.
        const bool reserved = std::ranges::find(ReservedNames, name) != ReservedNames.end();
        out += reserved ? fmt::format("\"{}\"", name) : std::string(name);
        return name.size();
    });
}

// Turns a script that makes SQLite tables into PostgreSQL's terms: "CREATE TABLE a (id INTEGER)"
// becomes "CREATE TABLE a (rowid BIGINT GENERATED ALWAYS AS IDENTITY, id BIGINT)". ForPostgres
// runs first, and the names it quoted are then skipped as quoted text.
std::string LayoutForPostgres(std::string_view script) {
    bool tableOpens = false;
    return Translate(ForPostgres(script), [&](std::string_view rest, bool startsName, std::string& out) -> size_t {
        const auto name = NameAt(rest, startsName);
        if (name.empty()) {
            out.push_back(rest[0]);
            // Only the first parenthesis after CREATE TABLE opens the list of columns; clearing
            // the flag keeps later ones, as in a PRIMARY KEY (...), from getting a rowid too.
            if (rest[0] == '(' && tableOpens) {
                // SQLite numbers every table's rows; some statements order by that number.
                out += "rowid BIGINT GENERATED ALWAYS AS IDENTITY, ";
                tableOpens = false;
            }
            return 1;
        }
        if (name == "x" && rest.substr(1, 2) == "''") {
            out += "''::bytea";
            // Takes the two quotes along with the x, or Translate would copy them once more as a
            // literal.
            return 3;
        }
        // `out` ends with what came just before this name, so other statements that name a TABLE,
        // such as a DROP TABLE, do not set the flag.
        if (name == "TABLE" && out.ends_with("CREATE ")) {
            tableOpens = true;
        }
        // SQLite's INTEGER holds 64 bits and PostgreSQL's only 32, hence BIGINT. The "C" collation
        // compares text byte by byte, as SQLite does by default, so that sorting does not depend
        // on the database's locale.
        out += name == "INTEGER" ? "BIGINT" : name == "BLOB" ? "BYTEA" : name == "TEXT" ? "TEXT COLLATE \"C\"" : name;
        return name.size();
    });
}

} // namespace Corvel::Server
