#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Corvel::Server {

/// The text of a statement. Only a constant converts to it, so a value can enter only as a parameter.
struct Sql {
    consteval Sql(const char* text) : Text(text) {}

    const char* Text;
};

/// A parameter that is bytes and not text.
struct Blob {
    std::string_view Bytes;
};

/// One row of a query's answer. NULL reads as 0 or as empty text; a number has no text.
class Row {
public:
    struct Cell {
        int64_t Number = 0;
        std::string Text;
    };

    explicit Row(std::vector<Cell> cells) : _cells(std::move(cells)) {}

    int64_t Number(size_t column) const { return _cells.at(column).Number; }
    const std::string& Text(size_t column) const { return _cells.at(column).Text; }

private:
    std::vector<Cell> _cells;
};

using Parameter = std::variant<int64_t, std::string_view, Blob>;
using Parameters = std::initializer_list<Parameter>;

/// What a transaction means to do. A reading one sees one moment of the data while writers go on beside it. On SQLite
/// its first write makes it a writer unless somebody wrote since that moment; on PostgreSQL, where another server may
/// have, it always starts again as a writer (see `Database::Stale`).
enum class Intent { Read, Write };

/// One session with the engine. A transaction has one to itself.
class DatabaseConnection {
public:
    virtual ~DatabaseConnection() = default;

    virtual void Begin(Intent intent) = 0;
    virtual void Commit() = 0;
    /// Harmless when nothing is open.
    virtual void RollBack() noexcept = 0;
    /// Returns the rows, and sets `changed` to the rows that a write changed.
    virtual std::vector<Row> Query(Sql sql, Parameters parameters, int& changed) = 0;
    /// Runs statements that take no parameters, such as a layout's tables.
    virtual void RunScript(const char* script) = 0;
    /// The layout that the tables have, 0 when there are none.
    virtual int Layout() = 0;
    virtual void SetLayout(int layout) = 0;
};

/// Where the server keeps its data: a SQLite file, or a PostgreSQL database that several servers may share. Its
/// statements are those of the thread's open `Transaction`.
class Database {
public:
    /// The address of a PostgreSQL database, "postgresql://USER@HOST:PORT/NAME" or any form that libpq takes.
    struct Postgres {
        std::string Address;
    };

    /// Thrown, past every handler of ordinary errors, when a reading transaction wants to write but what it read has
    /// changed since: the work must start again as a writer.
    struct Stale {};

    /// Opens the file, and creates it and its tables when they are missing.
    explicit Database(const std::filesystem::path& file);
    /// Connects, and creates the tables when they are missing.
    explicit Database(const Postgres& postgres);
    ~Database();

    std::vector<Row> Query(Sql sql, Parameters parameters = {});
    std::optional<Row> First(Sql sql, Parameters parameters = {});
    /// The first column of the first row, or 0.
    int64_t Number(Sql sql, Parameters parameters = {});
    /// Returns the number of rows changed.
    int Run(Sql sql, Parameters parameters = {});

    bool IsShared() const { return _shared; }

    /// What the data takes on disk: the pages in use of the SQLite file; or the files of the PostgreSQL database, which
    /// are walked through every ten seconds or once `MayGrow` has let this process add `MeasureAfterBytes`, together
    /// with what it let them add since.
    int64_t Bytes();

    /// On PostgreSQL, whether the data may grow by `bytes` and stay within `bound`, counted at once if so: writes that
    /// ask at the same moment cannot pass the bound together. A transaction that is undone gives back what it counted.
    bool MayGrow(int64_t bytes, int64_t bound);
    static constexpr int64_t MeasureAfterBytes = 16 << 20;

private:
    friend class Transaction;

    /// Opens the SQLite file, or makes it; refuses a damaged one.
    void Open(const std::filesystem::path& file);
    void CreateTables();
    std::unique_ptr<DatabaseConnection> Take();
    void Give(std::unique_ptr<DatabaseConnection> connection);

    /// Makes one more connection when every one is taken.
    std::function<std::unique_ptr<DatabaseConnection>()> _open;
    bool _shared = false;
    /// The SQLite file; empty on PostgreSQL.
    std::filesystem::path _file;
    std::mutex _poolMutex;
    std::vector<std::unique_ptr<DatabaseConnection>> _idle;
    /// Held by the one writer of this process.
    std::mutex _writer;
    /// On PostgreSQL: the size last measured, when, and what `MayGrow` let this process add since.
    void Measure();
    std::atomic<int64_t> _bytes = 0;
    std::atomic<int64_t> _bytesAt = 0;
    std::atomic<int64_t> _grown = 0;
    std::mutex _measureMutex;
};

/// The thread's use of the database. What is not committed is undone; what is committed is on disk.
class Transaction {
public:
    explicit Transaction(Database& database, Intent intent = Intent::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// Commits, and lets the connection go.
    void Commit();
    /// Starts again after a commit, as a writer unless told otherwise.
    void Resume(Intent intent = Intent::Write);

    /// The thread's open transaction on this database.
    static Transaction& Of(const Database& database);

private:
    friend class Database;

    /// Gives back what `MayGrow` counted for writes that are undone.
    void Undo();

    Database& _database;
    std::unique_ptr<DatabaseConnection> _connection;
    Transaction* _outer;
    int64_t _grown = 0;
};

} // namespace Corvel::Server
