#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Corvel::Server {

/// A value as SQLite keeps it in a record.
struct StoredValue {
    enum class Kind { Null, Integer, Real, Text, Blob };

    Kind Type = Kind::Null;
    int64_t Integer = 0;
    double Real = 0.;
    /// The bytes of a text or a blob.
    std::string Bytes;
};

/// A row read straight from a table's leaf page, with its rowid.
struct LeafRow {
    int64_t Rowid = 0;
    std::vector<StoredValue> Values;
};

/// Every row on the table leaf pages of an SQLite file, whichever table they belong to and whether any b-tree still
/// reaches them: what is left of a table whose upper pages are lost. Cells that are cut or malformed are passed over,
/// and so are the free pages, whose rows were deleted; nothing is read when the list of free pages is damaged.
std::vector<LeafRow> ReadLeafRows(const std::filesystem::path& file);

} // namespace Corvel::Server
