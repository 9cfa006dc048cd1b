/*
 * Hashes text by its UTF-16 units, starting from a fixed basis, so empty input gives "811C9DC5".
 */
#include "utils/DeterministicHashUtils.h"

#include "engine/data/Utf.h"

#include <fmt/format.h>

namespace Corvel {

std::uint32_t DeterministicHashUtils::Fnv1a32(std::string_view input) {
    constexpr std::uint32_t OffsetBasis = 0x811C9DC5;
    constexpr std::uint32_t Prime = 16777619;
    std::uint32_t hash = OffsetBasis;
    for (const char16_t unit : Utf::ToUtf16(input)) {
        // Unsigned overflow wraps modulo 2^32, which the hash relies on. ASCII text hashes as it
        // would byte by byte; other text does not.
        hash = (hash ^ unit) * Prime;
    }
    return hash;
}

std::string DeterministicHashUtils::Fnv1a32Hex(std::string_view input) {
    return fmt::format("{:08X}", Fnv1a32(input));
}

} // namespace Corvel
