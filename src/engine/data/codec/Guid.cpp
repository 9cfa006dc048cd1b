/*
 * Creates, reads and writes identifiers, held as 32 lower-case hexadecimal digits without dashes.
 * Since New and TryParse both store that one form, equal identifiers compare equal however they
 * were written.
 */
#include "engine/data/codec/Guid.h"

#include "engine/data/Strings.h"
#include "engine/data/codec/Crypto.h"
#include "engine/data/codec/Encoding.h"

namespace Corvel {

Guid Guid::New() {
    constexpr std::size_t VersionByte = 6;
    constexpr std::size_t VariantByte = 8;
    std::string bytes = Crypto::RandomBytes(DigitCount / 2);
    // Marks a random (version 4) identifier: the high half of this byte becomes 4, so 0xAB turns
    // into 0x4B. The next line sets the top two bits to the standard variant.
    bytes[VersionByte] = static_cast<char>((bytes[VersionByte] & 0x0F) | 0x40);
    bytes[VariantByte] = static_cast<char>((bytes[VariantByte] & 0x3F) | 0x80);
    Guid guid;
    guid._digits = Encoding::ToHex(bytes);
    return guid;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    const std::string lower = Strings::ToLower(Strings::Trim(text));
    Guid guid;
    guid._digits = Strings::Replace(lower, "-", "");
    if (guid._digits.size() != DigitCount || guid._digits.find_first_not_of("0123456789abcdef") != std::string::npos ||
        (lower != guid._digits && lower != guid.ToString())) {
        return std::nullopt;
    }
    return guid;
}

std::string Guid::ToString() const {
    std::string text = _digits;
    // The positions count the dashes already inserted, so they must stay in ascending order.
    for (const std::size_t position : {8U, 13U, 18U, 23U}) {
        text.insert(position, 1, '-');
    }
    return text;
}

} // namespace Corvel
