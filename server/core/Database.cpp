#include "server/core/Database.h"

#include "server/core/Files.h"
#include "server/core/Postgres.h"
#include "server/core/Schema.h"
#include "server/core/Status.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>

namespace Corvel::Server {
namespace {

/// How long to wait for another process, such as a second game's server or an operator's command.
constexpr int BusyMilliseconds = 3000;

/// A journal that holds what was committed and not yet copied into the file.
bool HasJournal(const std::filesystem::path& file) {
    std::error_code error;
    const auto journal = std::filesystem::path(file.string() + "-wal");
    return std::filesystem::exists(journal, error) && std::filesystem::file_size(journal, error) > 0;
}

/// Copies the file and its journal beside them, named by the time, for the operator; the server never opens them.
/// Where a newer server keeps the file as an older one left it.
std::filesystem::path LayoutCopy(const std::filesystem::path& file, int layout) {
    return fmt::format("{}.layout-{}", file.string(), layout);
}

/// The file and its journal, as they are.
/// A copy cut short, on a full disk, is no copy: none is left.
void CopyWhole(const std::filesystem::path& file, const std::filesystem::path& copy) {
    try {
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
        if (HasJournal(file)) {
            std::filesystem::copy_file(file.string() + "-wal", copy.string() + "-wal",
                                       std::filesystem::copy_options::overwrite_existing);
        }
    } catch (const std::filesystem::filesystem_error&) {
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        std::filesystem::remove(copy.string() + "-wal", ignored);
        throw;
    }
}

std::filesystem::path KeepAside(const std::filesystem::path& file) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto aside = std::filesystem::path(fmt::format("{}.damaged-{}", file.string(), seconds));
    CopyWhole(file, aside);
    return aside;
}

struct Binder {
    sqlite3_stmt* Statement;
    int Index;

    // A null pointer would bind NULL.
    static const char* Data(std::string_view text) { return text.empty() ? "" : text.data(); }

    int operator()(int64_t number) const { return sqlite3_bind_int64(Statement, Index, number); }

    int operator()(std::string_view text) const {
        return sqlite3_bind_text64(Statement, Index, Data(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    int operator()(Blob blob) const {
        return sqlite3_bind_blob64(Statement, Index, Data(blob.Bytes), blob.Bytes.size(), SQLITE_STATIC);
    }
};

struct Rewinder {
    void operator()(sqlite3_stmt* statement) const {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

Row ReadRow(sqlite3_stmt* statement) {
    std::vector<Row::Cell> cells(sqlite3_column_count(statement));
    for (int column = 0; column < std::ssize(cells); ++column) {
        if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) {
            cells[column].Number = sqlite3_column_int64(statement, column);
        } else if (const void* bytes = sqlite3_column_blob(statement, column)) {
            cells[column].Text.assign(static_cast<const char*>(bytes), sqlite3_column_bytes(statement, column));
        }
    }
    return Row(std::move(cells));
}

/// One connection to the file. In WAL mode its readers see the last commit before they began, whatever is being
/// written meanwhile; the process's writers take turns through `writer`, and another process's through the file's
/// own lock.
class SqliteConnection final : public DatabaseConnection {
public:
    SqliteConnection(const std::filesystem::path& file, std::mutex& writer) : _writer(writer, std::defer_lock) {
        StopCountingMemory();
        sqlite3* connection = nullptr;
        const int result =
            sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        _connection.reset(connection);
        Check(result);
        sqlite3_busy_timeout(connection, BusyMilliseconds);
    }

    /// By default SQLite counts what it allocates under one lock for the whole process, taken for every allocation.
    /// The server never reads that count, and a thread that the machine stops while it holds the lock (as a busy
    /// machine does, and one that waits for memory beside a password's hash) holds up every call that uses the
    /// database, however quick. Only before SQLite's first use in the process.
    static void StopCountingMemory() {
        [[maybe_unused]] static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    }

    void Begin(Intent intent) override {
        _intent = intent;
        if (intent == Intent::Write) {
            _writer.lock();
            Exec("BEGIN IMMEDIATE");
        } else {
            Exec("BEGIN");
        }
    }

    void Commit() override {
        Exec("COMMIT");
        End();
    }

    void RollBack() noexcept override {
        // Fails harmlessly when an error has already ended the transaction.
        sqlite3_exec(_connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        End();
    }

    std::vector<Row> Query(Sql sql, Parameters parameters, int& changed) override {
        const std::unique_ptr<sqlite3_stmt, Rewinder> statement(Prepare(sql));
        int index = 0;
        for (const auto& parameter : parameters) {
            Check(std::visit(Binder{statement.get(), ++index}, parameter));
        }
        const bool upgrading = _intent == Intent::Read && !sqlite3_stmt_readonly(statement.get()) &&
                               sqlite3_get_autocommit(_connection.get()) == 0;
        if (upgrading) {
            _writer.lock();
            _intent = Intent::Write;
        }
        std::vector<Row> rows;
        int result = SQLITE_OK;
        while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
            rows.emplace_back(ReadRow(statement.get()));
        }
        // What this reader saw is older than the last commit, or another process is writing.
        if (upgrading && (result & 0xff) == SQLITE_BUSY) {
            throw Database::Stale{};
        }
        Check(result);
        changed = sqlite3_changes(_connection.get());
        return rows;
    }

    void RunScript(const char* script) override { Exec(script); }

    int Layout() override {
        int changed = 0;
        const auto rows = Query("PRAGMA user_version", {}, changed);
        return rows.empty() ? 0 : static_cast<int>(rows.front().Number(0));
    }

    void SetLayout(int layout) override { Exec(fmt::format("PRAGMA user_version = {}", layout).c_str()); }

    /// The findings of SQLite's check, empty when the file is sound.
    std::string Damage() {
        std::string damage;
        try {
            RunScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
            int changed = 0;
            const auto findings = Query("PRAGMA integrity_check(5)", {}, changed);
            if (findings.size() != 1 || findings.front().Text(0) != "ok") {
                for (const auto& finding : findings) {
                    damage += (damage.empty() ? "" : "; ") + finding.Text(0);
                }
            }
        } catch (const Outage&) {
            // A disk that is full or failing says nothing of what the file holds.
            throw;
        } catch (const Refusal&) {
            throw;
        } catch (const std::exception& error) {
            damage = error.what();
        }
        return damage;
    }

private:
    struct Closer {
        void operator()(sqlite3* connection) const { sqlite3_close(connection); }
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };

    void End() noexcept {
        if (_writer.owns_lock()) {
            _writer.unlock();
        }
    }

    void Exec(const char* script) { Check(sqlite3_exec(_connection.get(), script, nullptr, nullptr, nullptr)); }

    sqlite3_stmt* Prepare(Sql sql) {
        auto& cached = _statements[sql.Text];
        if (!cached) {
            sqlite3_stmt* statement = nullptr;
            Check(sqlite3_prepare_v3(_connection.get(), sql.Text, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
            cached.reset(statement);
        }
        return cached.get();
    }

    void Check(int result) const {
        if ((result & 0xff) == SQLITE_CORRUPT || (result & 0xff) == SQLITE_NOTADB) {
            throw DamagedData(fmt::format("Database: {}", sqlite3_errmsg(_connection.get())));
        }
        // The write is undone and the database stays whole; the server answers again once there is room.
        if ((result & 0xff) == SQLITE_FULL) {
            // Told as a busy server's answer, so that the game waits and tries again rather than take it for none.
            throw Refusal(StatusCode::Unavailable,
                          fmt::format("The server's disk is full, so it takes no changes until there is room ({}).",
                                      sqlite3_errmsg(_connection.get())),
                          RefusalReason::Busy);
        }
        // Another process holds the file past the wait, or the disk fails to read or write it: it may pass.
        const int kind = result & 0xff;
        if (kind == SQLITE_BUSY || kind == SQLITE_LOCKED || kind == SQLITE_IOERR || kind == SQLITE_CANTOPEN) {
            throw Outage(fmt::format("Database: {}", sqlite3_errmsg(_connection.get())));
        }
        if (result != SQLITE_OK && result != SQLITE_DONE) {
            throw std::runtime_error(fmt::format("Database: {}", sqlite3_errmsg(_connection.get())));
        }
    }

    // Statements go before the connection that they belong to.
    std::unique_ptr<sqlite3, Closer> _connection;
    std::unordered_map<const char*, std::unique_ptr<sqlite3_stmt, Closer>> _statements;
    std::unique_lock<std::mutex> _writer;
    Intent _intent = Intent::Write;
};

/// Brings the tables to the latest layout, a step at a time, all in one transaction. `file` is the SQLite file, whose
/// copy of each older layout the newer server keeps; empty on PostgreSQL.
void BuildLayouts(DatabaseConnection& connection, const std::filesystem::path& file = {}) {
    connection.Begin(Intent::Write);
    const int layout = connection.Layout();
    if (layout > SchemaVersion) {
        const auto copy = file.empty() ? std::filesystem::path() : LayoutCopy(file, SchemaVersion);
        const std::string back =
            file.empty() ? "restore the dump taken before the newer server first started on it"
            : std::filesystem::exists(copy)
                ? fmt::format("stop it and put {} in place of the file: the data as it was before the newer server "
                              "first started on it, without what was played since",
                              copy.string())
                : "restore a backup from before the newer server first started on it";
        throw NewerData(fmt::format("The database has layout {}, written by a newer corvel-server than this one, "
                                    "which knows layouts up to {}. It is left as it is. Run the newer server on it; "
                                    "or, to go back to this one, {}.",
                                    layout, SchemaVersion, back));
    }
    if (layout > 0 && layout < SchemaVersion && !file.empty()) {
        // Taken before anything changes, for an operator, or a player, who goes back to the older server.
        const auto copy = LayoutCopy(file, layout);
        CopyWhole(file, copy);
        std::fprintf(stderr,
                     "corvel-server: %s has layout %d, which this server brings to %d; a copy as it was is kept "
                     "as %s.\n",
                     file.c_str(), layout, SchemaVersion, copy.c_str());
    }
    for (int step = layout; step < SchemaVersion; ++step) {
        connection.RunScript(Layouts[step]);
    }
    if (layout != SchemaVersion) {
        connection.SetLayout(SchemaVersion);
    }
    connection.Commit();
}

/// Makes a new file with its tables. SQLite would make it readable by everybody; its journals take the mode from it.
void MakeFile(const std::filesystem::path& file, std::mutex& writer) {
    WritePrivateFile(file, "");
    SqliteConnection connection(file, writer);
    // Written into the file itself, which is all that is renamed.
    connection.RunScript("PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
    BuildLayouts(connection);
}

thread_local Transaction* OpenTransaction = nullptr;

/// Less room than this on the database's disk is a full disk: SQLite's journals and shared memory need more.
constexpr std::uintmax_t FullBytes = 1 << 20;

} // namespace

Database::Database(const std::filesystem::path& file) : _file(file) {
    try {
        Open(file);
    } catch (const std::exception& error) {
        // A full disk says nothing of the file, which stays as it is: the same database serves once there is room.
        std::error_code unknown;
        const auto space = std::filesystem::space(file.parent_path(), unknown);
        if (dynamic_cast<const DamagedData*>(&error) == nullptr && !unknown && space.available < FullBytes) {
            throw FullDisk(fmt::format("The disk that holds {} is full ({}), so the server cannot open its database. "
                                       "Nothing was changed or set aside: start it again once there is room.",
                                       file.string(), error.what()));
        }
        throw;
    }
}

void Database::Open(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        // The file is made with its tables beside it and only then given its name, so that a file of that name is
        // never one that was cut short or never written.
        const std::filesystem::path made = file.string() + ".new";
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(made.string() + suffix);
        }
        MakeFile(made, _writer);
        std::filesystem::rename(made, file);
    } else if (std::filesystem::file_size(file) == 0 && !HasJournal(file)) {
        // The tables are written the moment the file is made, so an empty one was cut to nothing.
        throw DamagedData(fmt::format("{} is empty: its data is gone. Restore it from a backup, or move it "
                                      "away to start a new community.",
                                      file.string()));
    }
    auto first = std::make_unique<SqliteConnection>(file, _writer);
    if (const auto damage = first->Damage(); !damage.empty()) {
        first.reset();
        const auto aside = KeepAside(file);
        throw DamagedData(fmt::format("{} is damaged ({}). A copy is kept as {}. The server will not start on "
                                      "it: restore the file from a backup, or run corvel-server with --recover "
                                      "to copy what can still be read into a new database.",
                                      file.string(), damage, aside.string()));
    }
    _open = [this, file] {
        auto connection = std::make_unique<SqliteConnection>(file, _writer);
        connection->RunScript("PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
        return connection;
    };
    Give(std::move(first));
    CreateTables();
}

Database::Database(const Postgres& postgres) : _shared(true) {
    _open = [this, address = postgres.Address] { return ConnectPostgres(address, _writer); };
    CreateTables();
}

Database::~Database() = default;

void Database::CreateTables() {
    auto connection = Take();
    try {
        BuildLayouts(*connection, _file);
    } catch (...) {
        connection->RollBack();
        throw;
    }
    Give(std::move(connection));
}

std::unique_ptr<DatabaseConnection> Database::Take() {
    {
        const std::lock_guard lock(_poolMutex);
        if (!_idle.empty()) {
            auto connection = std::move(_idle.back());
            _idle.pop_back();
            return connection;
        }
    }
    return _open();
}

void Database::Give(std::unique_ptr<DatabaseConnection> connection) {
    const std::lock_guard lock(_poolMutex);
    _idle.push_back(std::move(connection));
}

std::vector<Row> Database::Query(Sql sql, Parameters parameters) {
    int changed = 0;
    return Transaction::Of(*this)._connection->Query(sql, parameters, changed);
}

std::optional<Row> Database::First(Sql sql, Parameters parameters) {
    auto rows = Query(sql, parameters);
    return rows.empty() ? std::nullopt : std::optional(std::move(rows.front()));
}

int64_t Database::Number(Sql sql, Parameters parameters) {
    const auto row = First(sql, parameters);
    return row ? row->Number(0) : 0;
}

int64_t Database::Bytes() {
    if (!_shared) {
        return Number("SELECT (page_count - freelist_count) * page_size FROM pragma_page_count(), "
                      "pragma_freelist_count(), pragma_page_size()");
    }
    Measure();
    return _bytes.load() + _grown.load();
}

void Database::Measure() {
    constexpr int64_t WalkSeconds = 10;
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const auto due = [&] {
        const int64_t at = _bytesAt.load();
        return at == 0 || now() - at >= WalkSeconds || _grown.load() >= MeasureAfterBytes;
    };
    if (!due()) {
        return;
    }
    const std::unique_lock lock(_measureMutex, std::try_to_lock);
    if (!lock.owns_lock() || !due()) {
        // Another call measures now; until it is done, the last size and what was added since still hold.
        return;
    }
    // What is let in while the walk goes on stays counted; what was let in before is in the files walked, but for
    // the writes that are not committed yet.
    const int64_t grownBefore = _grown.load();
    const int64_t bytes = Number("SELECT pg_database_size(current_database())");
    _bytes = bytes;
    _grown -= grownBefore;
    _bytesAt = now();
}

bool Database::MayGrow(int64_t bytes, int64_t bound) {
    if (!_shared) {
        return Bytes() + bytes <= bound;
    }
    Measure();
    int64_t grown = _grown.load();
    do {
        if (_bytes.load() + grown + bytes > bound) {
            return false;
        }
    } while (!_grown.compare_exchange_weak(grown, grown + bytes));
    Transaction::Of(*this)._grown += bytes;
    return true;
}

int Database::Run(Sql sql, Parameters parameters) {
    int changed = 0;
    Transaction::Of(*this)._connection->Query(sql, parameters, changed);
    return changed;
}

Transaction::Transaction(Database& database, Intent intent)
    : _database(database), _connection(database.Take()), _outer(OpenTransaction) {
    OpenTransaction = this;
    try {
        _connection->Begin(intent);
    } catch (...) {
        OpenTransaction = _outer;
        _connection->RollBack();
        _database.Give(std::move(_connection));
        throw;
    }
}

void Transaction::Undo() {
    _database._grown -= _grown;
    _grown = 0;
}

Transaction::~Transaction() {
    if (_connection) {
        Undo();
        _connection->RollBack();
        _database.Give(std::move(_connection));
    }
    OpenTransaction = _outer;
}

void Transaction::Commit() {
    try {
        _connection->Commit();
        _grown = 0;
    } catch (...) {
        Undo();
        _connection->RollBack();
        _database.Give(std::move(_connection));
        throw;
    }
    _database.Give(std::move(_connection));
}

void Transaction::Resume(Intent intent) {
    _connection = _database.Take();
    try {
        _connection->Begin(intent);
    } catch (...) {
        _connection->RollBack();
        _database.Give(std::move(_connection));
        throw;
    }
}

Transaction& Transaction::Of(const Database& database) {
    for (auto* open = OpenTransaction; open; open = open->_outer) {
        if (&open->_database == &database && open->_connection) {
            return *open;
        }
    }
    throw std::logic_error("A statement outside a transaction");
}

} // namespace Corvel::Server
