#include "server/core/Recovery.h"

#include "server/core/Backups.h"
#include "server/core/Crypto.h"
#include "server/core/Database.h"
#include "server/core/LeafPages.h"
#include "server/core/Schema.h"
#include "server/core/Settings.h"
#include "server/core/Status.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>

namespace Corvel::Server {
namespace {

constexpr size_t HeaderBytes = 100;
/// The first sixteen bytes of every SQLite file, with their closing zero.
constexpr std::string_view Magic{"SQLite format 3\0", 16};

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return file.string() + std::string(suffix);
}

void RemoveWithJournals(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        std::filesystem::remove(WithSuffix(file, suffix), ignored);
    }
}

std::string Quoted(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + '"';
}

class Connection {
public:
    explicit Connection(const std::filesystem::path& file) {
        const int result = sqlite3_open_v2(file.c_str(), &_handle, SQLITE_OPEN_READWRITE, nullptr);
        if (result != SQLITE_OK) {
            const std::string reason = sqlite3_errstr(result);
            sqlite3_close_v2(_handle);
            throw std::runtime_error(fmt::format("Cannot open {}: {}", file.string(), reason));
        }
    }
    ~Connection() { sqlite3_close_v2(_handle); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Handle() const { return _handle; }

    void Run(const std::string& sql) const {
        if (sqlite3_exec(_handle, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(fmt::format("Recovery: {}", sqlite3_errmsg(_handle)));
        }
    }

private:
    sqlite3* _handle = nullptr;
};

/// A statement over a file that may be damaged: preparing or stepping it may fail, and the failure is only noted.
class Statement {
public:
    Statement(const Connection& connection, const std::string& sql) {
        if (sqlite3_prepare_v2(connection.Handle(), sql.c_str(), -1, &_statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(_statement);
            _statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return _statement != nullptr; }

    Statement& Bind(int index, std::string_view text) {
        sqlite3_bind_text64(_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        return *this;
    }
    Statement& Bind(int index, int64_t number) {
        sqlite3_bind_int64(_statement, index, number);
        return *this;
    }

    /// SQLITE_ROW, SQLITE_DONE or the error.
    int Step() const { return Prepared() ? sqlite3_step(_statement) : SQLITE_ERROR; }
    void Reset() const { sqlite3_reset(_statement); }

    int64_t Number(int column) const { return sqlite3_column_int64(_statement, column); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        return text ? text : "";
    }

    /// The first column of every row; empty when the statement failed anywhere.
    std::optional<std::vector<std::string>> Texts() const {
        std::vector<std::string> texts;
        int result = SQLITE_OK;
        while ((result = Step()) == SQLITE_ROW) {
            texts.push_back(Text(0));
        }
        return result == SQLITE_DONE ? std::optional(texts) : std::nullopt;
    }

private:
    sqlite3_stmt* _statement = nullptr;
};

/// The list of tables can be read, which is what every other read starts from.
bool IsReadable(const std::filesystem::path& file) {
    const Connection connection(file);
    Statement tables(connection, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'");
    return tables.Step() == SQLITE_ROW && tables.Number(0) > 0;
}

bool IsSound(const std::filesystem::path& file) {
    const Connection connection(file);
    const auto findings = Statement(connection, "PRAGMA integrity_check(1)").Texts();
    return findings && findings->size() == 1 && findings->front() == "ok";
}

void PutBigEndian(std::array<unsigned char, HeaderBytes>& header, size_t at, uint32_t value, size_t bytes) {
    for (size_t index = 0; index < bytes; ++index) {
        header[at + index] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - index)));
    }
}

/// A header that lets SQLite read the pages after it, for a file whose own header is noise. The list of free pages
/// is left out, which loses nothing that a reader wants.
std::array<unsigned char, HeaderBytes> MadeHeader(uint32_t pageSize, uintmax_t fileBytes, bool hasJournal) {
    std::array<unsigned char, HeaderBytes> header{};
    std::memcpy(header.data(), Magic.data(), Magic.size());
    PutBigEndian(header, 16, pageSize == 65536 ? 1 : pageSize, 2);
    header[18] = header[19] = hasJournal ? 2 : 1;
    header[21] = 64;
    header[22] = 32;
    header[23] = 32;
    PutBigEndian(header, 24, 1, 4);                                           // change counter
    PutBigEndian(header, 28, static_cast<uint32_t>(fileBytes / pageSize), 4); // pages
    PutBigEndian(header, 40, 1, 4);                                           // schema cookie
    PutBigEndian(header, 44, 4, 4);                                           // schema format
    PutBigEndian(header, 56, 1, 4);                                           // UTF-8
    PutBigEndian(header, 92, 1, 4);                                           // the page count is current
    PutBigEndian(header, 96, SQLITE_VERSION_NUMBER, 4);
    return header;
}

void WriteHeader(const std::filesystem::path& file, const std::array<unsigned char, HeaderBytes>& header) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.write(reinterpret_cast<const char*>(header.data()), header.size());
}

std::array<unsigned char, HeaderBytes> ReadHeader(const std::filesystem::path& file) {
    std::array<unsigned char, HeaderBytes> header{};
    std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(header.data()), header.size());
    return header;
}

/// The page size that a header names, or 0.
uint32_t PageSizeOf(const std::array<unsigned char, HeaderBytes>& header) {
    const uint32_t named = header[16] << 8 | header[17];
    const uint32_t size = named == 1 ? 65536 : named;
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0 ? size : 0;
}

uint32_t PageCountOf(const std::array<unsigned char, HeaderBytes>& header) {
    return uint32_t(header[28]) << 24 | uint32_t(header[29]) << 16 | uint32_t(header[30]) << 8 | header[31];
}

/// The layout that the server which wrote the file gave it (SQLite's user version).
int LayoutOf(const std::array<unsigned char, HeaderBytes>& header) {
    return static_cast<int>(uint32_t(header[60]) << 24 | uint32_t(header[61]) << 16 | uint32_t(header[62]) << 8 |
                            header[63]);
}

/// SQLite reads nothing of a file that ends inside a page, or before the pages that its tables begin on. A file cut
/// short is given back its length in empty pages, which reads as damage in the tables that were on them alone.
void FillPages(const std::filesystem::path& file, uint32_t pageSize, uintmax_t pages) {
    const auto bytes = std::filesystem::file_size(file);
    const auto whole = std::max<uintmax_t>((bytes + pageSize - 1) / pageSize, pages) * pageSize;
    if (whole > bytes) {
        std::filesystem::resize_file(file, whole);
    }
}

/// Gives a file whose header is noise one that fits it, trying the page size that the old header names first.
bool RepairHeader(const std::filesystem::path& file) {
    const auto old = ReadHeader(file);
    std::vector<uint32_t> sizes;
    if (const auto named = PageSizeOf(old)) {
        sizes.push_back(named);
    }
    for (const uint32_t size : {4096, 1024, 2048, 8192, 16384, 32768, 65536, 512}) {
        if (std::ranges::find(sizes, size) == sizes.end()) {
            sizes.push_back(size);
        }
    }
    const bool hasJournal = std::filesystem::exists(WithSuffix(file, "-wal"));
    for (const auto size : sizes) {
        // Only empty bytes are added at the end, which no later size minds.
        FillPages(file, size, 0);
        WriteHeader(file, MadeHeader(size, std::filesystem::file_size(file), hasJournal));
        if (IsReadable(file)) {
            return true;
        }
    }
    WriteHeader(file, old);
    return false;
}

/// The rowids of a table from `from` on, up to its end or the first damaged page.
class UpwardScan {
public:
    UpwardScan(const Connection& connection, const std::string& table)
        : _scan(connection, fmt::format("SELECT rowid FROM old.{} WHERE rowid >= ?1 ORDER BY rowid", Quoted(table))) {}

    struct Result {
        bool Ended = false;
        int64_t Read = 0;
        int64_t Last = 0;
    };

    Result From(int64_t from, std::set<int64_t>& rows) {
        Result result;
        _scan.Bind(1, from);
        int step = SQLITE_OK;
        while ((step = _scan.Step()) == SQLITE_ROW) {
            result.Last = _scan.Number(0);
            rows.insert(result.Last);
            ++result.Read;
        }
        _scan.Reset();
        result.Ended = step == SQLITE_DONE;
        return result;
    }

private:
    Statement _scan;
};

/// Reads on past damaged pages. A seek to a rowid whose page is lost fails, so the scan leaps ahead in growing steps
/// until it lands on a page that reads, then looks back for where that page begins.
void ReadPastDamage(const Connection& connection, const std::string& table, std::set<int64_t>& rows) {
    UpwardScan scan(connection, table);
    int64_t from = rows.empty() ? 1 : *rows.begin();
    int64_t step = 1;
    int64_t failed = from;
    for (int tries = 0; tries < 1 << 16; ++tries) {
        const auto result = scan.From(from, rows);
        if (result.Ended) {
            return;
        }
        if (result.Read > 0) {
            if (step > 1) {
                // Landed inside a page that reads: its first rows lie between the last failure and here.
                int64_t low = failed;
                int64_t high = from;
                while (high - low > 1) {
                    const int64_t middle = low + (high - low) / 2;
                    (scan.From(middle, rows).Read > 0 ? high : low) = middle;
                }
            }
            from = result.Last + 1;
            step = 1;
            continue;
        }
        failed = from;
        if (from > std::numeric_limits<int64_t>::max() - step) {
            return;
        }
        from += step;
        step = step > std::numeric_limits<int64_t>::max() / 2 ? step : step * 2;
    }
}

/// Every rowid that the table or one of its indexes still lists. Each is read in its own scan, which stops at the
/// first damaged page; reading backwards and leaping over damage find the rows beyond it.
std::set<int64_t> RowsListed(const Connection& connection, const std::string& table, bool& damaged) {
    std::vector<std::string> scans{fmt::format("SELECT rowid FROM old.{} ORDER BY rowid", Quoted(table)),
                                   fmt::format("SELECT rowid FROM old.{} ORDER BY rowid DESC", Quoted(table))};
    Statement indexes(connection, "SELECT name FROM old.sqlite_schema WHERE type = 'index' AND tbl_name = ?1");
    indexes.Bind(1, table);
    for (const auto& index : indexes.Texts().value_or(std::vector<std::string>{})) {
        scans.push_back(fmt::format("SELECT rowid FROM old.{} INDEXED BY {}", Quoted(table), Quoted(index)));
    }
    std::set<int64_t> rows;
    for (const auto& sql : scans) {
        const Statement scan(connection, sql);
        int result = SQLITE_OK;
        while ((result = scan.Step()) == SQLITE_ROW) {
            rows.insert(scan.Number(0));
        }
        damaged |= result != SQLITE_DONE;
    }
    if (damaged) {
        ReadPastDamage(connection, table, rows);
    }
    return rows;
}

std::vector<std::string> Columns(const Connection& connection, const std::string& table, std::string_view schema) {
    Statement columns(connection, "SELECT name FROM pragma_table_info(?1, ?2)");
    columns.Bind(1, table).Bind(2, schema);
    return columns.Texts().value_or(std::vector<std::string>{});
}

/// Copies the rows one by one, so that a row on a damaged page loses only itself.
RecoveryReport::Table CopyTable(const Connection& connection, const std::string& table) {
    RecoveryReport::Table report{.Name = table};
    const auto wanted = Columns(connection, table, "main");
    const auto had = Columns(connection, table, "old");
    std::string columns = "rowid";
    for (const auto& column : wanted) {
        if (std::ranges::find(had, column) != had.end()) {
            columns += ", " + Quoted(column);
        }
    }
    if (had.empty()) {
        // A table of a later layout than the damaged file's, or one whose description is lost.
        Statement known(connection, "SELECT count(*) FROM old.sqlite_schema WHERE type = 'table' AND name = ?1");
        known.Bind(1, table);
        report.Damaged = known.Step() != SQLITE_ROW || known.Number(0) != 0;
        return report;
    }
    const auto rows = RowsListed(connection, table, report.Damaged);
    report.Found = std::ssize(rows);
    Statement copy(connection, fmt::format("INSERT INTO main.{0} ({1}) SELECT {1} FROM old.{0} WHERE rowid = ?1",
                                           Quoted(table), columns));
    for (const auto row : rows) {
        copy.Bind(1, row);
        if (copy.Step() == SQLITE_DONE) {
            report.Copied += sqlite3_changes(connection.Handle());
        } else {
            report.Damaged = true;
        }
        copy.Reset();
    }
    return report;
}

struct Column {
    std::string Name;
    std::string Type;
    bool NotNull = false;
};

std::vector<Column> Described(const Connection& connection, const std::string& table, std::string_view schema) {
    Statement columns(connection, "SELECT name, type, \"notnull\" FROM pragma_table_info(?1, ?2) ORDER BY cid");
    columns.Bind(1, table).Bind(2, schema);
    std::vector<Column> described;
    while (columns.Step() == SQLITE_ROW) {
        described.push_back({columns.Text(0), columns.Text(1), columns.Number(2) != 0});
    }
    return described;
}

/// Whether a value read from a page could be one of the column's, which tells the tables' rows apart.
bool Fits(const StoredValue& value, const Column& column) {
    using enum StoredValue::Kind;
    if (value.Type == Null) {
        return !column.NotNull;
    }
    return (column.Type == "INTEGER" && value.Type == Integer) || (column.Type == "TEXT" && value.Type == Text) ||
           (column.Type == "BLOB" && value.Type == Blob);
}

/// Copies the rows of a damaged table that lie on leaf pages which its b-tree no longer reaches: a lost upper page
/// loses the way to the rows below it, not the rows.
int64_t CopyUnreachedRows(const Connection& connection, const std::string& table, const std::vector<LeafRow>& rows) {
    const auto columns = Described(connection, table, "main");
    const auto had = Described(connection, table, "old");
    const bool sameLayout = std::ranges::equal(columns, had, [](const Column& left, const Column& right) {
        return left.Name == right.Name && left.Type == right.Type;
    });
    if (columns.empty() || !sameLayout) {
        return 0;
    }
    std::string names = "rowid";
    std::string places = "?1";
    for (size_t index = 0; index < columns.size(); ++index) {
        names += ", " + Quoted(columns[index].Name);
        places += fmt::format(", ?{}", index + 2);
    }
    sqlite3_stmt* insert = nullptr;
    const auto sql = fmt::format("INSERT OR IGNORE INTO main.{} ({}) VALUES ({})", Quoted(table), names, places);
    if (sqlite3_prepare_v2(connection.Handle(), sql.c_str(), -1, &insert, nullptr) != SQLITE_OK) {
        sqlite3_finalize(insert);
        return 0;
    }
    int64_t copied = 0;
    for (const auto& row : rows) {
        const bool fits = row.Values.size() == columns.size() &&
                          std::ranges::equal(row.Values, columns, [](const StoredValue& value, const Column& column) {
                              return Fits(value, column);
                          });
        if (!fits) {
            continue;
        }
        sqlite3_bind_int64(insert, 1, row.Rowid);
        for (size_t index = 0; index < row.Values.size(); ++index) {
            const auto& value = row.Values[index];
            const int place = static_cast<int>(index) + 2;
            switch (value.Type) {
            case StoredValue::Kind::Null:
                sqlite3_bind_null(insert, place);
                break;
            case StoredValue::Kind::Integer:
                sqlite3_bind_int64(insert, place, value.Integer);
                break;
            case StoredValue::Kind::Real:
                sqlite3_bind_double(insert, place, value.Real);
                break;
            case StoredValue::Kind::Text:
                sqlite3_bind_text64(insert, place, value.Bytes.data(), value.Bytes.size(), SQLITE_STATIC, SQLITE_UTF8);
                break;
            case StoredValue::Kind::Blob:
                sqlite3_bind_blob64(insert, place, value.Bytes.data(), value.Bytes.size(), SQLITE_STATIC);
                break;
            }
        }
        if (sqlite3_step(insert) == SQLITE_DONE) {
            copied += sqlite3_changes(connection.Handle());
        }
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    return copied;
}

/// Gives every row that names a lost account that account again, so that what was read of it stays reachable.
int64_t RemakeLostAccounts(const Connection& connection, const std::vector<std::string>& tables) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    int64_t remade = 0;
    for (const auto& table : tables) {
        Statement references(connection, "SELECT \"from\" FROM pragma_foreign_key_list(?1, 'main') WHERE \"table\" = "
                                         "'users'");
        references.Bind(1, table);
        for (const auto& column : references.Texts().value_or(std::vector<std::string>{})) {
            Statement remake(connection,
                             fmt::format("INSERT OR IGNORE INTO main.users (id, created, updated, last_active) SELECT "
                                         "DISTINCT {0}, ?1, ?1, ?1 FROM main.{1} WHERE {0} NOT IN (SELECT id FROM "
                                         "main.users)",
                                         Quoted(column), Quoted(table)));
            remake.Bind(1, now);
            if (remake.Step() != SQLITE_DONE) {
                throw std::runtime_error(fmt::format("Recovery: {} names accounts that cannot be made again.", table));
            }
            remade += sqlite3_changes(connection.Handle());
        }
    }
    return remade;
}

/// Removes the files of a recovery that did not finish.
struct Leftovers {
    std::vector<std::filesystem::path> Files;
    ~Leftovers() {
        for (const auto& file : Files) {
            RemoveWithJournals(file);
        }
    }
};

} // namespace

namespace {

enum class Secret { Known, Other, Untold };

std::string CheckOf(const Settings& config) {
    return Crypto::KeyedDigest("community", config.DigestSecret);
}

/// By the check that the database keeps, or else by identities whose subjects the token secret unseals.
Secret JudgeSecret(Database& database, const Settings& config) {
    if (const auto known = database.First("SELECT digest_check FROM community")) {
        return Crypto::SecretsEqual(known->Text(0), CheckOf(config)) ? Secret::Known : Secret::Other;
    }
    bool anyKeyed = false;
    bool anyRead = false;
    for (const auto& row : database.Query("SELECT digest, sealed FROM identities WHERE substr(digest, 1, 2) = ? "
                                          "LIMIT 64",
                                          {Crypto::KeyedDigestMark})) {
        anyKeyed = true;
        if (const auto subject = Crypto::Unseal(row.Text(1), config.TokenSecret)) {
            if (Crypto::KeyedDigest(*subject, config.DigestSecret) == row.Text(0)) {
                return Secret::Known;
            }
            anyRead = true;
        }
    }
    // Identities that no secret of this file can read tell nothing.
    return anyRead ? Secret::Other : anyKeyed ? Secret::Untold : Secret::Known;
}

void NoteSecret(Database& database, const Settings& config) {
    database.Run("DELETE FROM community");
    database.Run("INSERT INTO community (digest_check) VALUES (?)", {CheckOf(config)});
}

/// Finds every identity whose seal the token secret reads by the digest secret, with its sessions.
RecoveryReport KeyAnew(Database& database, const Settings& config) {
    RecoveryReport report{.SecretChanged = true};
    for (const auto& row : database.Query("SELECT kind, digest, sealed FROM identities")) {
        const auto subject = Crypto::Unseal(row.Text(2), config.TokenSecret);
        if (!subject) {
            ++report.UnreadableIdentities;
            continue;
        }
        const auto keyed = Crypto::KeyedDigest(*subject, config.DigestSecret);
        database.Run("UPDATE identities SET digest = ? WHERE kind = ? AND digest = ?",
                     {keyed, row.Number(0), row.Text(1)});
        database.Run("UPDATE sessions SET digest = ? WHERE kind = ? AND digest = ?",
                     {keyed, row.Number(0), row.Text(1)});
        ++report.KeyedAnew;
    }
    if (report.KeyedAnew == 0 && report.UnreadableIdentities > 0) {
        throw std::runtime_error("The token_secret of server.conf does not read the community's identities either: "
                                 "restore server.conf from your copy.");
    }
    // Kept by digests of the other secret, and soon of no use anyway.
    database.Run("DELETE FROM email_codes");
    database.Run("DELETE FROM attempts");
    NoteSecret(database, config);
    return report;
}

/// A sound database beside a server.conf whose digest secret is not the community's, found anew by it.
std::optional<RecoveryReport> KeyedAnew(const std::filesystem::path& file) {
    const auto settings = file.parent_path() / "server.conf";
    if (!std::filesystem::exists(settings)) {
        return std::nullopt;
    }
    auto config = Settings::Load(settings);
    Database database(file);
    Transaction transaction(database);
    if (JudgeSecret(database, config) != Secret::Other) {
        return std::nullopt;
    }
    auto report = KeyAnew(database, config);
    transaction.Commit();
    // An emptied secret was given a fresh one, by which the accounts are now found.
    config.Keep(settings, true);
    return report;
}

/// Whether a copy opens and passes its check; it may be anything at all.
bool IsSoundCopy(const std::filesystem::path& file) {
    try {
        return IsReadable(file) && IsSound(file);
    } catch (const std::exception&) {
        return false;
    }
}

RecoveryReport RestoreLatestCopy(const std::filesystem::path& file) {
    const auto copies = Backups::In(Backups::FolderOf(file));
    if (copies.empty()) {
        throw std::runtime_error(fmt::format("{} does not exist, and {} holds no backup of it: there is nothing to "
                                             "recover.",
                                             file.string(), Backups::FolderOf(file).string()));
    }
    // Checked as a copy beside the database, so that neither the backup nor a half-made file is ever its name.
    const auto target = WithSuffix(file, ".restoring");
    RecoveryReport report;
    for (auto copy = copies.rbegin(); copy != copies.rend(); ++copy) {
        RemoveWithJournals(target);
        std::filesystem::copy_file(*copy, target);
        if (IsSoundCopy(target)) {
            RemoveWithJournals(WithSuffix(file, ""));
            std::filesystem::rename(target, file);
            report.Restored = *copy;
            return report;
        }
        report.DamagedCopies.push_back(*copy);
    }
    RemoveWithJournals(target);
    throw std::runtime_error(fmt::format("{} does not exist, and none of the {} backups in {} is sound.", file.string(),
                                         copies.size(), Backups::FolderOf(file).string()));
}

} // namespace

void RequireTheCommunitysSecret(Database& database, const Settings& config, const std::filesystem::path& settings) {
    Transaction transaction(database);
    const auto secret = JudgeSecret(database, config);
    if (secret == Secret::Other && database.IsShared()) {
        throw DamagedData(fmt::format(
            "{} does not hold the secrets of the community whose database this is: another server of it made its "
            "accounts. Copy server.conf from one of its servers into this data folder.",
            settings.string()));
    }
    if (secret == Secret::Other) {
        throw DamagedData(fmt::format(
            "{}: its digest_secret is not the one that this community's accounts are found by (it was replaced or "
            "emptied), so the server would find none of its players and give each a new, empty account. Put back the "
            "digest_secret of your copy of server.conf, or run corvel-server with --recover to find every account "
            "again by this one.",
            settings.string()));
    }
    if (secret == Secret::Known && !database.First("SELECT digest_check FROM community")) {
        NoteSecret(database, config);
    }
    transaction.Commit();
}

std::string RecoveryReport::Text() const {
    if (SecretChanged) {
        const auto identities = [](int64_t count) {
            return fmt::format("{} {}", count, count == 1 ? "identity" : "identities");
        };
        std::string text = fmt::format("The accounts were found by another digest_secret than server.conf's; by this "
                                       "one now: {} (devices, addresses, platform ids). Pending e-mail codes were "
                                       "dropped.\n",
                                       identities(KeyedAnew));
        if (UnreadableIdentities > 0) {
            text += fmt::format("  {} sealed with another token_secret cannot be found.\n",
                                identities(UnreadableIdentities));
        }
        return text;
    }
    if (!Restored.empty()) {
        std::string text = fmt::format("The database was missing; its latest sound backup, {}, is now the database. "
                                       "What players did after it was taken is lost.\n",
                                       Restored.string());
        for (const auto& copy : DamagedCopies) {
            text += fmt::format("  {} is newer, and damaged.\n", copy.string());
        }
        return text;
    }
    std::string text =
        fmt::format("What could be read is now the database; the damaged file is kept as {}.\n", Aside.string());
    for (const auto& table : Tables) {
        if (table.Damaged) {
            text += fmt::format("  {}: {} of the {} rows found were copied; part of it could not be read, so it may "
                                "have held more.\n",
                                table.Name, table.Copied, table.Found);
        } else if (table.Copied > 0) {
            text += fmt::format("  {}: all {} rows.\n", table.Name, table.Copied);
        }
    }
    if (RemadeAccounts > 0) {
        text += fmt::format("  {} accounts whose own row was lost were made again, with an empty profile.\n",
                            RemadeAccounts);
    }
    if (!Unreadable.empty()) {
        text += "  Nothing could be read of: ";
        for (const auto& name : Unreadable) {
            text += name + (&name == &Unreadable.back() ? ".\n" : ", ");
        }
    }
    return text;
}

RecoveryReport Recover(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        return RestoreLatestCopy(file);
    }
    if (std::filesystem::file_size(file) == 0) {
        throw std::runtime_error(
            fmt::format("{} is empty: nothing is left in it to recover. Restore it from a backup.", file.string()));
    }
    // The damaged file is never written: it is read through a copy, whose header may have to be made again.
    const auto scratch = WithSuffix(file, ".recovering");
    const auto target = WithSuffix(file, ".recovered");
    RemoveWithJournals(scratch);
    RemoveWithJournals(target);
    Leftovers leftovers{{scratch, target}};
    std::filesystem::copy_file(file, scratch);
    if (std::filesystem::exists(WithSuffix(file, "-wal"))) {
        std::filesystem::copy_file(WithSuffix(file, "-wal"), WithSuffix(scratch, "-wal"));
    }
    const auto header = ReadHeader(scratch);
    const bool hasMagic = std::string_view(reinterpret_cast<const char*>(header.data()), Magic.size()) == Magic;
    if (hasMagic && LayoutOf(header) > SchemaVersion) {
        // Copied into this server's layout, whatever the newer one keeps beyond it would be gone.
        throw NewerData(fmt::format("{} has layout {}, written by a newer corvel-server than this one, which knows "
                                    "layouts up to {}. It is left as it is: recover it with the newer server.",
                                    file.string(), LayoutOf(header), SchemaVersion));
    }
    if (hasMagic && PageSizeOf(header) != 0) {
        FillPages(scratch, PageSizeOf(header), PageCountOf(header));
    }
    const bool readable = IsReadable(scratch);
    if (readable && IsSound(scratch)) {
        if (auto keyed = KeyedAnew(file)) {
            return *std::move(keyed);
        }
        throw std::runtime_error(fmt::format("{} is not damaged: there is nothing to recover.", file.string()));
    }
    if (!readable && !RepairHeader(scratch)) {
        throw std::runtime_error(fmt::format("Nothing in {} can be read, not even the list of its tables. Restore it "
                                             "from a backup.",
                                             file.string()));
    }

    // A new database, with the tables that a new server makes.
    {
        Database fresh(target);
    }
    RecoveryReport report;
    {
        const Connection connection(target);
        connection.Run("PRAGMA foreign_keys = OFF; PRAGMA synchronous = OFF");
        Statement attach(connection, "ATTACH ?1 AS old");
        attach.Bind(1, scratch.string());
        if (attach.Step() != SQLITE_DONE) {
            throw std::runtime_error(fmt::format("Recovery: {}", sqlite3_errmsg(connection.Handle())));
        }
        const auto tables =
            Statement(connection, "SELECT name FROM main.sqlite_schema WHERE type = 'table' ORDER BY rowid")
                .Texts()
                .value();
        int64_t copied = 0;
        std::optional<std::vector<LeafRow>> leaves;
        for (const auto& table : tables) {
            auto& each = report.Tables.emplace_back(CopyTable(connection, table));
            if (each.Damaged) {
                if (!leaves) {
                    // The pages as they now stand, with what the journal held written into them.
                    Statement(connection, "PRAGMA old.wal_checkpoint(TRUNCATE)").Step();
                    leaves = ReadLeafRows(scratch);
                }
                each.Copied += CopyUnreachedRows(connection, table, *leaves);
                each.Found = std::max(each.Found, each.Copied);
            }
            copied += each.Copied;
            if (each.Damaged && each.Copied == 0) {
                report.Unreadable.push_back(table);
            }
        }
        if (copied == 0) {
            throw std::runtime_error(
                fmt::format("No row of {} could be read. Restore it from a backup.", file.string()));
        }
        report.RemadeAccounts = RemakeLostAccounts(connection, tables);
        // The boards' counts are made again from the scores that were read, whatever was read of the old ones.
        connection.Run(CountScoreRuns);
        connection.Run("DETACH old");
        const auto findings = Statement(connection, "PRAGMA foreign_key_check").Texts();
        if (!findings || !findings->empty()) {
            throw std::runtime_error("Recovery: the copied rows do not fit together.");
        }
        connection.Run("PRAGMA synchronous = FULL; PRAGMA wal_checkpoint(TRUNCATE)");
    }
    if (!IsSound(target)) {
        throw std::runtime_error("Recovery: the new database failed its own check.");
    }

    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    report.Aside = WithSuffix(file, fmt::format(".damaged-{}", seconds));
    std::filesystem::rename(file, report.Aside);
    std::error_code ignored;
    if (std::filesystem::exists(WithSuffix(file, "-wal"))) {
        std::filesystem::rename(WithSuffix(file, "-wal"), WithSuffix(report.Aside, "-wal"));
    }
    std::filesystem::remove(WithSuffix(file, "-shm"), ignored);
    std::filesystem::rename(target, file);
    return report;
}

} // namespace Corvel::Server
