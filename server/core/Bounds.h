#pragma once

#include <cstddef>
#include <string_view>

namespace Corvel::Server {

constexpr size_t MaxIdBytes = 128;
constexpr size_t MaxIdsPerCall = 256;

// Input out of bounds is refused as OutOfRange: to the game, InvalidArgument means "read, merge and write again".

void RequireAtMost(size_t amount, size_t limit, std::string_view what);

/// Requires a text that is neither empty nor longer than `limit`.
void RequireText(std::string_view text, std::string_view what, size_t limit = MaxIdBytes);

template <class Ids>
void RequireIds(const Ids& ids) {
    RequireAtMost(ids.size(), MaxIdsPerCall, "The list of ids");
    for (const auto& id : ids) {
        RequireAtMost(id.size(), MaxIdBytes, "An id");
    }
}

/// Requires an id, or no text at all, which no player reads as text: see `Names::IsId`.
void RequireIdOrNone(std::string_view text, std::string_view what);

/// Bounds a map of texts that the server keeps and shows to other players: the game's are ids (a room, a region, a
/// mode, a number, where a request came from), and never text to read.
template <class Map>
void RequireMetadata(const Map& metadata) {
    constexpr size_t MaxEntries = 16;
    RequireAtMost(metadata.size(), MaxEntries, "The metadata");
    for (const auto& entry : metadata) {
        RequireAtMost(entry.first.size() + entry.second.size(), 2 * MaxIdBytes, "A metadata entry");
        RequireIdOrNone(entry.first, "A metadata key");
        RequireIdOrNone(entry.second, "A metadata value");
    }
}

} // namespace Corvel::Server
