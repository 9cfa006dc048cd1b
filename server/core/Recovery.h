#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Corvel::Server {

/// What a recovery read out of a damaged database, table by table.
struct RecoveryReport {
    struct Table {
        std::string Name;
        /// The rows that the damaged file still listed, in the table or in any of its indexes.
        int64_t Found = 0;
        int64_t Copied = 0;
        /// Some of the table could not be read, so it may have held more rows than were found.
        bool Damaged = false;
    };

    std::vector<Table> Tables;
    /// Tables of which nothing at all could be read.
    std::vector<std::string> Unreadable;
    /// Accounts whose own row was lost while their saves, friends or scores were read: they are made again, with an
    /// empty profile, so that their players still sign in to them.
    int64_t RemadeAccounts = 0;
    /// Where the damaged file now lies.
    std::filesystem::path Aside;
    /// For a database that was missing: the backup that is now the database, and newer ones that were damaged.
    std::filesystem::path Restored;
    std::vector<std::filesystem::path> DamagedCopies;
    /// For a sound database whose accounts were found by another digest secret than its server.conf's: the
    /// identities now found by this one, and those whose seal it could not read.
    bool SecretChanged = false;
    int64_t KeyedAnew = 0;
    int64_t UnreadableIdentities = 0;

    /// Lines for the operator.
    std::string Text() const;
};

/// Copies every row that can still be read out of the damaged database `file` into a new one, keeps the damaged file
/// aside and puts the new one in its place. Refuses, and changes nothing, when the file is sound, empty or wholly
/// unreadable. When the file is missing, puts the latest sound one of its backups in its place. When it is sound but
/// its accounts are found by another digest secret than the server.conf beside it holds, finds them by this one.
RecoveryReport Recover(const std::filesystem::path& file);

class Database;
struct Settings;

/// Refuses with DamagedData when the settings' digest secret is not the one that the database's identities are found
/// by: replaced or emptied, it would find none of the community's players and give each a new, empty account. Notes
/// the secret in the database when nothing told it yet.
void RequireTheCommunitysSecret(Database& database, const Settings& config, const std::filesystem::path& settings);

} // namespace Corvel::Server
