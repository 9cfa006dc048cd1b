#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvel {

/// Hashes that are the same on every device and in every run.
class DeterministicHashUtils {
public:
    static constexpr std::uint32_t Hash32(std::int32_t a, std::int32_t b) {
        std::uint32_t hash = static_cast<std::uint32_t>(a) * 0x9E3779B1U ^ static_cast<std::uint32_t>(b) * 0x85EBCA77U;
        hash ^= hash >> 15;
        hash *= 0x2C1B3C6DU;
        return hash ^ hash >> 12;
    }

    /// FNV-1a over whole UTF-16 units.
    static std::uint32_t Fnv1a32(std::string_view input);
    /// The same, as eight upper-case digits.
    static std::string Fnv1a32Hex(std::string_view input);
};

} // namespace Corvel
