/*
 * Writes bytes as hexadecimal or Base64 text and reads Base64 back. Both Base64 directions run
 * OpenSSL's block functions through Convert, which sizes the buffer and trims it to the length
 * reported. Since the decoder wants standard letters in padded groups of four, TryFromBase64 first
 * brings its input into that form.
 */
#include "engine/data/codec/Encoding.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

namespace Corvel {
namespace {

constexpr std::size_t GroupBytes = 3;
constexpr std::size_t GroupLetters = 4;

// The capacity must cover all that the function writes, not just the length it returns. A negative
// length, which reports an error, gives an empty string.
std::string Convert(std::string_view input, std::size_t capacity,
                    int (*convert)(unsigned char*, const unsigned char*, int)) {
    std::string output(capacity, '\0');
    const int length = convert(reinterpret_cast<unsigned char*>(output.data()),
                               reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size()));
    output.resize(static_cast<std::size_t>(std::max(length, 0)));
    return output;
}

} // namespace

std::string Encoding::ToHex(std::string_view bytes, bool upperCase) {
    std::string text;
    for (const char each : bytes) {
        // Without the cast, bytes from 0x80 up could count as negative where char is signed.
        const auto byte = static_cast<unsigned char>(each);
        text += upperCase ? fmt::format("{:02X}", byte) : fmt::format("{:02x}", byte);
    }
    return text;
}

std::string Encoding::ToBase64(std::string_view bytes) {
    // The last 1 is for the NUL that EVP_EncodeBlock appends: 4 bytes need 8 letters and the NUL,
    // and (4 / 3 + 1) * 4 + 1 = 9.
    return Convert(bytes, (bytes.size() / GroupBytes + 1) * GroupLetters + 1, EVP_EncodeBlock);
}

std::string Encoding::ToBase64Url(std::string_view bytes) {
    std::string text = ToBase64(bytes);
    std::ranges::replace(text, '+', '-');
    std::ranges::replace(text, '/', '_');
    std::erase(text, '=');
    return text;
}

std::optional<std::string> Encoding::TryFromBase64(std::string_view text) {
    std::string letters(text);
    std::erase_if(letters, [](unsigned char each) { return std::isspace(each) != 0; });
    // White space has to be gone by now, or a line break at the end would hide the padding.
    letters.erase(letters.find_last_not_of('=') + 1);
    std::ranges::replace(letters, '-', '+');
    std::ranges::replace(letters, '_', '/');
    const bool isWellFormed = std::ranges::all_of(
        letters, [](unsigned char each) { return std::isalnum(each) || each == '+' || each == '/'; });
    // One letter left over holds only 6 bits, too few for a byte.
    if (!isWellFormed || letters.size() % GroupLetters == 1) {
        return std::nullopt;
    }
    // Counted before padding, because the decoder returns zero bytes for the padding too. "QQ"
    // gives 2 * 3 / 4 = 1, so of the 3 bytes decoded from "QQ==" only "A" is kept.
    const std::size_t byteCount = letters.size() * GroupBytes / GroupLetters;
    letters.append((GroupLetters - letters.size() % GroupLetters) % GroupLetters, '=');
    return Convert(letters, letters.size(), EVP_DecodeBlock).substr(0, byteCount);
}

} // namespace Corvel
