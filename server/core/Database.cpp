#include "server/core/Database.h"

#include "server/core/Files.h"
#include "server/core/Schema.h"
#include "server/core/Status.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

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
std::filesystem::path KeepAside(const std::filesystem::path& file) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto aside = std::filesystem::path(fmt::format("{}.damaged-{}", file.string(), seconds));
    std::filesystem::copy_file(file, aside, std::filesystem::copy_options::overwrite_existing);
    if (HasJournal(file)) {
        std::filesystem::copy_file(file.string() + "-wal", aside.string() + "-wal",
                                   std::filesystem::copy_options::overwrite_existing);
    }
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

} // namespace

Row::Row(sqlite3_stmt* statement) : _cells(sqlite3_column_count(statement)) {
    for (int column = 0; column < std::ssize(_cells); ++column) {
        if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) {
            _cells[column].Number = sqlite3_column_int64(statement, column);
        } else if (const void* bytes = sqlite3_column_blob(statement, column)) {
            _cells[column].Text.assign(static_cast<const char*>(bytes), sqlite3_column_bytes(statement, column));
        }
    }
}

void Database::Closer::operator()(sqlite3* connection) const {
    sqlite3_close(connection);
}

void Database::Closer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

Database::Database(const std::filesystem::path& file, Fresh) {
    // SQLite would make it readable by everybody. Its journals take the mode from this file.
    WritePrivateFile(file, "");
    sqlite3* connection = nullptr;
    const int result = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    _connection.reset(connection);
    Check(result);
    // Written into the file itself, which is all that is renamed.
    RunScript("PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
    CreateTables();
}

Database::Database(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        // The file is made with its tables beside it and only then given its name, so that a file of that name is
        // never one that was cut short or never written.
        const std::filesystem::path made = file.string() + ".new";
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(made.string() + suffix);
        }
        Database(made, Fresh{});
        std::filesystem::rename(made, file);
    } else if (std::filesystem::file_size(file) == 0 && !HasJournal(file)) {
        // The tables are written the moment the file is made, so an empty one was cut to nothing.
        throw DamagedData(fmt::format("{} is empty: its data is gone. Restore it from a backup, or move it "
                                      "away to start a new community.",
                                      file.string()));
    }
    sqlite3* connection = nullptr;
    const int result = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    _connection.reset(connection);
    Check(result);
    sqlite3_busy_timeout(connection, BusyMilliseconds);
    std::string damage;
    try {
        RunScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
        const auto findings = Query("PRAGMA integrity_check(5)");
        if (findings.size() != 1 || findings.front().Text(0) != "ok") {
            for (const auto& finding : findings) {
                damage += (damage.empty() ? "" : "; ") + finding.Text(0);
            }
        }
    } catch (const std::exception& error) {
        damage = error.what();
    }
    if (!damage.empty()) {
        _statements.clear();
        _connection.reset();
        const auto aside = KeepAside(file);
        throw DamagedData(fmt::format("{} is damaged ({}). A copy is kept as {}. The server will not start on "
                                      "it: restore the file from a backup, or run corvel-server with --recover "
                                      "to copy what can still be read into a new database.",
                                      file.string(), damage, aside.string()));
    }
    CreateTables();
}

void Database::CreateTables() {
    Transaction transaction(*this);
    const auto version = Number("PRAGMA user_version");
    if (version == 0) {
        RunScript(Schema);
    }
    if (version < 2) {
        RunScript(SessionTables);
        RunScript(fmt::format("PRAGMA user_version = {}", SchemaVersion).c_str());
    } else if (version != SchemaVersion) {
        throw std::runtime_error(fmt::format("The database has layout {}, not {}.", version, SchemaVersion));
    }
    transaction.Commit();
}

std::vector<Row> Database::Query(Sql sql, Parameters parameters) {
    const std::unique_ptr<sqlite3_stmt, Rewinder> statement(Prepare(sql));
    int index = 0;
    for (const auto& parameter : parameters) {
        Check(std::visit(Binder{statement.get(), ++index}, parameter));
    }
    std::vector<Row> rows;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
        rows.emplace_back(statement.get());
    }
    Check(result);
    return rows;
}

std::optional<Row> Database::First(Sql sql, Parameters parameters) {
    auto rows = Query(sql, parameters);
    return rows.empty() ? std::nullopt : std::optional(std::move(rows.front()));
}

int64_t Database::Number(Sql sql, Parameters parameters) {
    const auto row = First(sql, parameters);
    return row ? row->Number(0) : 0;
}

int Database::Run(Sql sql, Parameters parameters) {
    Query(sql, parameters);
    return sqlite3_changes(_connection.get());
}

void Database::RunScript(const char* script) {
    Check(sqlite3_exec(_connection.get(), script, nullptr, nullptr, nullptr));
}

sqlite3_stmt* Database::Prepare(Sql sql) {
    auto& cached = _statements[sql.Text];
    if (!cached) {
        sqlite3_stmt* statement = nullptr;
        Check(sqlite3_prepare_v3(_connection.get(), sql.Text, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
        cached.reset(statement);
    }
    return cached.get();
}

void Database::Check(int result) const {
    if ((result & 0xff) == SQLITE_CORRUPT || (result & 0xff) == SQLITE_NOTADB) {
        throw DamagedData(fmt::format("Database: {}", sqlite3_errmsg(_connection.get())));
    }
    if (result != SQLITE_OK && result != SQLITE_DONE) {
        throw std::runtime_error(fmt::format("Database: {}", sqlite3_errmsg(_connection.get())));
    }
}

void Database::RollBack() noexcept {
    // Fails harmlessly when an error has already ended the transaction.
    sqlite3_exec(_connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

Transaction::Transaction(Database& database) : _database(database), _lock(database._mutex, std::defer_lock) {
    Resume();
}

Transaction::~Transaction() {
    if (_lock.owns_lock()) {
        _database.RollBack();
    }
}

void Transaction::Commit() {
    _database.Run("COMMIT");
    _lock.unlock();
}

void Transaction::Resume() {
    _lock.lock();
    _database.Run("BEGIN IMMEDIATE");
}

} // namespace Corvel::Server
