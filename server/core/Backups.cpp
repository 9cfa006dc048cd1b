/*
 * Copies the live SQLite database into a folder, by a schedule or on request, and keeps the newest
 * copies. Start runs a thread that sleeps until a copy is due and then calls TakeNow, which copies
 * to a partial file, renames it and removes the oldest beyond the number kept. The mutex guards
 * the stop flag, through which the destructor ends the thread. RequireDatabaseOf uses the same
 * list of copies to refuse a start when the database is gone but its backups are not.
 */
#include "server/core/Backups.h"

#include "server/core/Files.h"
#include "server/core/Status.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

namespace Corvel::Server {
namespace {

// In finds the copies by this start and end, so a change to either hides the older ones from the
// list and from the clearing.
constexpr std::string_view Prefix = "server-";
constexpr std::string_view Suffix = ".db";
/// How long a copy waits for the server's writer before it tries again.
constexpr int BusyMilliseconds = 5000;

struct Closer {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

Connection Open(const std::filesystem::path& file, int flags) {
    sqlite3* connection = nullptr;
    const int result = sqlite3_open_v2(file.c_str(), &connection, flags, nullptr);
    // Owned before the result is checked, as SQLite mostly gives a handle even when opening fails,
    // and it must be closed. Closing a null one does nothing.
    Connection opened(connection);
    if (result != SQLITE_OK) {
        throw std::runtime_error(fmt::format("Cannot open {}: {}", file.string(), sqlite3_errstr(result)));
    }
    sqlite3_busy_timeout(connection, BusyMilliseconds);
    return opened;
}

void Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The flags leave out SQLITE_OPEN_CREATE, so a missing database is an error here and not an
    // empty copy.
    const auto source = Open(from, SQLITE_OPEN_READWRITE);
    const auto copy = Open(to, SQLITE_OPEN_READWRITE);
    // One step holds one read transaction, which sees one state of the database however the server writes
    // meanwhile; in WAL mode the server's writer does not wait for it.
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
    if (!backup) {
        // SQLite leaves the error of a failed init on the destination's connection, so it is read
        // from the copy.
        throw std::runtime_error(fmt::format("Cannot back up {}: {}", from.string(), sqlite3_errmsg(copy.get())));
    }
    int result = SQLITE_OK;
    // A step of -1 copies all the pages that remain. Busy and locked are passing states and are
    // tried again; any other result ends the loop.
    while ((result = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || result == SQLITE_LOCKED) {
        sqlite3_sleep(100);
    }
    // Comes before the check, so that a throw does not leak the backup, and before the copy's
    // connection is used again below.
    sqlite3_backup_finish(backup);
    if (result != SQLITE_DONE) {
        throw std::runtime_error(fmt::format("Cannot back up {}: {}", from.string(), sqlite3_errstr(result)));
    }
    // A copy stands alone: no journal beside it, and it opens as a plain file.
    if (sqlite3_exec(copy.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error(fmt::format("Cannot finish {}: {}", to.string(), sqlite3_errmsg(copy.get())));
    }
}

// File times have a clock of their own; Run compares these with the system clock.
std::chrono::system_clock::time_point ModifiedAt(const std::filesystem::path& file) {
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(std::filesystem::last_write_time(file)));
}

} // namespace

Backups::Backups(std::filesystem::path database, std::filesystem::path folder, Schedule schedule)
    : _database(std::move(database)), _folder(std::move(folder)), _schedule(schedule) {
    // 0 hours means no schedule, though TakeNow still works. With none kept, TakeNow would remove
    // the very copy that it had just made.
    if (_schedule.Hours < 0 || _schedule.Kept < 1) {
        throw std::invalid_argument("Backups are taken every 0 or more hours, and at least one is kept.");
    }
}

Backups::~Backups() {
    {
        // Set under the lock, so that Run cannot miss the wake between its look at the flag and
        // its sleep. The join then waits for a copy that is under way.
        const std::scoped_lock lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void Backups::Start() {
    // A second Start does nothing: assigning over a running thread would end the program.
    if (_schedule.Hours > 0 && !_thread.joinable()) {
        _thread = std::thread([this] { Run(); });
    }
}

void Backups::Run() {
    const auto interval = std::chrono::hours(_schedule.Hours);
    const auto existing = List();
    // Counts from the newest copy, which List puts last, so restarts do not put a backup off. At
    // 24 hours and a copy 30 hours old, the time is 6 hours past and one is taken at once.
    auto next = existing.empty() ? std::chrono::system_clock::now() : ModifiedAt(existing.back()) + interval;
    std::unique_lock lock(_mutex);
    while (!_wake.wait_until(lock, next, [this] { return _stopping; })) {
        // Unlocked while copying, so that the destructor can set the flag meanwhile.
        lock.unlock();
        try {
            TakeNow();
        } catch (const std::exception& error) {
            fmt::print(stderr, "corvel-server: the scheduled backup failed: {}\n", error.what());
        }
        lock.lock();
        // Counted from the end of the try, a failed one too, which is thus repeated only after a
        // whole interval.
        next = std::chrono::system_clock::now() + interval;
    }
}

std::filesystem::path Backups::TakeNow() {
    CreatePrivateFolder(_folder);
    const auto now = fmt::gmtime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
    auto file = _folder / fmt::format("{}{:%Y%m%d-%H%M%S}{}", Prefix, now, Suffix);
    // Names go by the second, so another copy within it gets "-1", then "-2", and replaces none.
    for (int again = 1; std::filesystem::exists(file); ++again) {
        file = _folder / fmt::format("{}{:%Y%m%d-%H%M%S}-{}{}", Prefix, now, again, Suffix);
    }
    // This name does not end in the suffix, so an unfinished copy is never listed or counted among
    // those kept.
    const std::filesystem::path partial = file.string() + ".partial";
    // Made first, so that SQLite writes into a file that only its owner can read.
    WritePrivateFile(partial, "");
    try {
        Copy(_database, partial);
    } catch (...) {
        std::filesystem::remove(partial);
        throw;
    }
    std::filesystem::rename(partial, file);
    // Only after the rename, so a failed backup costs no older one. With 9 copies and 7 kept,
    // indexes 0 and 1 go, the oldest. The sum avoids a subtraction that would wrap when there are
    // fewer copies than are kept.
    auto kept = List();
    for (size_t index = 0; index + _schedule.Kept < kept.size(); ++index) {
        std::filesystem::remove(kept[index]);
    }
    return file;
}

std::vector<std::filesystem::path> Backups::List() const {
    return In(_folder);
}

void Backups::RequireDatabaseOf(const std::filesystem::path& database) {
    if (std::filesystem::exists(database)) {
        return;
    }
    // Without copies beside it, a missing database is taken for a first start and passes.
    if (const auto copies = In(FolderOf(database)); !copies.empty()) {
        throw DamagedData(fmt::format(
            "{} is missing, though {} holds {} of its backups, the latest {}. The server will not start a new, empty "
            "community in its place: run corvel-server with --recover to put the latest sound backup there, or move "
            "backups/ and server.conf away to start anew.",
            database.string(), FolderOf(database).string(), copies.size(), copies.back().string()));
    }
}

std::vector<std::filesystem::path> Backups::In(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code missing;
    // With the error code, a folder that cannot be opened gives an empty list instead of a throw,
    // as before the first backup.
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
        const auto name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with(Prefix) && name.ends_with(Suffix)) {
            files.push_back(entry.path());
        }
    }
    std::ranges::sort(files, [](const auto& left, const auto& right) {
        // Oldest first by the time of writing; the path settles equal times, so the order stays
        // the same from call to call.
        return std::pair(ModifiedAt(left), left) < std::pair(ModifiedAt(right), right);
    });
    return files;
}

} // namespace Corvel::Server
