#pragma once

#include "server/core/Database.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace Corvel::Server {

/// A connection to a PostgreSQL database that other servers may share. Its readers see one moment of the data, and
/// start again as writers should they write; its writers, in this process and in every other, take turns through an
/// advisory lock, so that writes happen one after another as in a SQLite file. The statements are written for SQLite
/// and translated as they are prepared.
std::unique_ptr<DatabaseConnection> ConnectPostgres(const std::string& address, std::mutex& writer);

/// A statement in PostgreSQL's words: "?N" and "?" become "$N", and the columns whose names it reserves are quoted.
std::string ForPostgres(std::string_view statement);
/// A layout's tables in PostgreSQL's words: its types, and a `rowid` in each table as SQLite has.
std::string LayoutForPostgres(std::string_view script);

} // namespace Corvel::Server
