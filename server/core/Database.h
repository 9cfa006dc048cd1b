#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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

/// One row of a query's answer. NULL reads as 0 or as empty text.
class Row {
public:
    explicit Row(sqlite3_stmt* statement);

    int64_t Number(size_t column) const { return _cells.at(column).Number; }
    const std::string& Text(size_t column) const { return _cells.at(column).Text; }

private:
    struct Cell {
        int64_t Number = 0;
        std::string Text;
    };

    std::vector<Cell> _cells;
};

/// The server's SQLite file. It is used only inside a Transaction.
class Database {
public:
    using Parameters = std::initializer_list<std::variant<int64_t, std::string_view, Blob>>;

    /// Opens the file, and creates it and its tables when they are missing.
    explicit Database(const std::filesystem::path& file);

    std::vector<Row> Query(Sql sql, Parameters parameters = {});
    std::optional<Row> First(Sql sql, Parameters parameters = {});
    /// The first column of the first row, or 0.
    int64_t Number(Sql sql, Parameters parameters = {});
    /// Returns the number of rows changed.
    int Run(Sql sql, Parameters parameters = {});

private:
    friend class Transaction;

    struct Closer {
        void operator()(sqlite3* connection) const;
        void operator()(sqlite3_stmt* statement) const;
    };

    struct Fresh {};
    /// Makes a new file, with its tables.
    Database(const std::filesystem::path& file, Fresh);

    void CreateTables();
    void RunScript(const char* script);
    sqlite3_stmt* Prepare(Sql sql);
    void Check(int result) const;
    void RollBack() noexcept;

    std::mutex _mutex;
    std::unique_ptr<sqlite3, Closer> _connection;
    std::unordered_map<const char*, std::unique_ptr<sqlite3_stmt, Closer>> _statements;
};

/// Sole use of the database. What is not committed is undone; what is committed is on disk.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();

    /// Commits, and lets other threads in.
    void Commit();
    /// Starts again after a commit.
    void Resume();

private:
    Database& _database;
    std::unique_lock<std::mutex> _lock;
};

} // namespace Corvel::Server
