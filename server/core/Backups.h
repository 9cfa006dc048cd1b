#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace Corvel::Server {

/// Consistent copies of the live SQLite database, taken while the server serves, into a folder that only the server's
/// user can read: `server-YYYYMMDD-HHMMSS.db`, the newest `kept` of them.
class Backups {
public:
    struct Schedule {
        /// 0 takes none on a schedule.
        int Hours = 24;
        int Kept = 7;
    };

    Backups(std::filesystem::path database, std::filesystem::path folder, Schedule schedule);
    ~Backups();
    Backups(const Backups&) = delete;
    Backups& operator=(const Backups&) = delete;

    /// Takes a copy every `Hours`, the first at once unless the newest is recent enough.
    void Start();

    /// Takes a copy now, and lets the oldest go; returns the new copy.
    std::filesystem::path TakeNow();

    /// Oldest first.
    std::vector<std::filesystem::path> List() const;

    /// The copies in a folder, oldest first.
    static std::vector<std::filesystem::path> In(const std::filesystem::path& folder);

    /// Where the copies of a data folder's database are kept.
    static std::filesystem::path FolderOf(const std::filesystem::path& database) {
        return database.parent_path() / "backups";
    }

    /// Refuses with DamagedData when the database is missing and its copies are not: a community lived here, and a
    /// new, empty one in its place would greet every player with a new account.
    static void RequireDatabaseOf(const std::filesystem::path& database);

private:
    void Run();

    std::filesystem::path _database;
    std::filesystem::path _folder;
    Schedule _schedule;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::thread _thread;
};

} // namespace Corvel::Server
