#pragma once

#include <cstdint>
#include <string_view>

namespace Corvel {

/// A name as a number (64-bit FNV-1a), for ids that are compared often and never stored.
constexpr std::uint64_t HashName(std::string_view name) {
    constexpr std::uint64_t Prime = 1099511628211u;
    std::uint64_t hash = 14695981039346656037u;
    for (const char letter : name) {
        hash = (hash ^ static_cast<std::uint8_t>(letter)) * Prime;
    }
    return hash;
}

} // namespace Corvel
