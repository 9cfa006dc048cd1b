/*
 * Turns dates, names, byte counts and key-value pairs into the forms that requests and logs need,
 * keeping no state between calls.
 */
#include "sdk/core/utils/Extensions.h"

#include "engine/data/Strings.h"
#include "engine/data/codec/Crypto.h"
#include "engine/data/codec/Encoding.h"
#include "engine/text/Localization.h"

#include <fmt/format.h>

namespace Corvel::Sdk {

std::string Extensions::ToIsoFormat(DateTime date) {
    return date.ToString("yyyy-MM-dd'T'HH:mm:ss.fff'Z'");
}

std::string Extensions::Capitalize(std::string text) {
    return Localization::Capitalize(text);
}

std::string Extensions::FormatKeyName(std::string_view key) {
    return Strings::Replace(Strings::ToLower(key), " ", "_");
}

std::string Extensions::ToSha1(std::string_view text) {
    return Encoding::ToHex(Crypto::Sha1(text), /*upperCase=*/true);
}

std::string Extensions::TruncateToBytes(std::string_view text, std::size_t maxBytes) {
    const auto continuesCharacter = [](char byte) { return (byte & 0xC0) == 0x80; };
    // Steps back while the first byte left out is a UTF-8 continuation byte. "aé" takes 3 bytes;
    // with a limit of 2, text[2] continues the "é", so the cut moves to 1 and "a" remains.
    while (maxBytes > 0 && maxBytes < text.size() && continuesCharacter(text[maxBytes])) {
        --maxBytes;
    }
    return std::string(text.substr(0, maxBytes));
}

int Extensions::ByteToMegaByte(double bytes) {
    // The cast drops the fraction: 1,572,864 bytes are 1.5 units and give 1.
    return static_cast<int>(bytes / (1 << 20));
}

std::string Extensions::ToQueryString(const Query& pairs) {
    std::string query;
    for (const auto& [key, value] : pairs) {
        query += fmt::format("{}{}={}", query.empty() ? '?' : '&', key, Strings::EscapeUrl(value));
    }
    return query;
}

} // namespace Corvel::Sdk
