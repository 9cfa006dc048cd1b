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

    /// Lines for the operator.
    std::string Text() const;
};

/// Copies every row that can still be read out of the damaged database `file` into a new one, keeps the damaged file
/// aside and puts the new one in its place. Refuses, and changes nothing, when the file is sound, empty or wholly
/// unreadable.
RecoveryReport Recover(const std::filesystem::path& file);

} // namespace Corvel::Server
