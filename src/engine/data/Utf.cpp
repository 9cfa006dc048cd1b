/*
 * Converts between UTF-8, UTF-16 and code points with ICU's macros. Next decodes and Append
 * encodes a single code point, and the conversions are loops over these two, so malformed input is
 * replaced in the same way throughout. Length16 and Truncate16 count UTF-16 units without building
 * a UTF-16 string.
 */
#include "engine/data/Utf.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>

namespace Corvel {

Utf::Direction Utf::DirectionOf(char32_t point) {
    switch (u_charDirection(static_cast<UChar32>(point))) {
    case U_LEFT_TO_RIGHT:
        return Direction::FromTheLeft;
    // Unicode gives Arabic letters a direction class apart from that of other right-to-left
    // scripts, so both are needed.
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
        return Direction::FromTheRight;
    default:
        return Direction::None;
    }
}

// The position must be below the size of the text. Malformed bytes also move it forward, so loops
// over it end.
char32_t Utf::Next(std::string_view text, std::size_t& position) {
    UChar32 point = 0;
    U8_NEXT_OR_FFFD(text.data(), position, text.size(), point);
    return static_cast<char32_t>(point);
}

void Utf::Append(std::string& text, char32_t point) {
    constexpr char32_t LastCodePoint = 0x10FFFF;
    // The unsafe macro below checks nothing, so surrogates and values past the last code point are
    // replaced first.
    const char32_t encodable = U_IS_SURROGATE(point) || point > LastCodePoint ? Replacement : point;
    std::array<char, U8_MAX_LENGTH> bytes{};
    std::size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, encodable);
    text.append(bytes.data(), length);
}

std::u16string Utf::ToUtf16(std::string_view text) {
    std::u16string units;
    for (std::size_t position = 0; position < text.size();) {
        const char32_t point = Next(text, position);
        if (U_IS_BMP(point)) {
            units += static_cast<char16_t>(point);
        } else {
            // Code points above U+FFFF need two units: U+1F600 becomes D83D DE00.
            units += U16_LEAD(point);
            units += U16_TRAIL(point);
        }
    }
    return units;
}

std::string Utf::FromUtf16(std::u16string_view units) {
    std::string text;
    for (std::size_t position = 0; position < units.size();) {
        UChar32 point = 0;
        // An unpaired surrogate comes out as it is; Append then turns it into U+FFFD.
        U16_NEXT(units, position, units.size(), point);
        Append(text, static_cast<char32_t>(point));
    }
    return text;
}

std::u32string Utf::ToCodePoints(std::string_view text) {
    std::u32string points;
    for (std::size_t position = 0; position < text.size();) {
        points += Next(text, position);
    }
    return points;
}

std::string Utf::FromCodePoints(std::u32string_view points) {
    std::string text;
    for (const char32_t point : points) {
        Append(text, point);
    }
    return text;
}

int Utf::Length16(std::string_view text) {
    int length = 0;
    for (std::size_t position = 0; position < text.size();) {
        length += U16_LENGTH(Next(text, position));
    }
    return length;
}

std::string Utf::Truncate16(std::string_view text, int maxUnits) {
    std::size_t kept = 0;
    // The step that updates kept is skipped by the break, so kept stays at the end of the last
    // code point that fitted. With a limit of 2, "a" followed by an emoji gives "a": one unit is
    // left and the pair needs two. A limit of zero or less gives an empty string.
    for (std::size_t position = 0; position < text.size(); kept = position) {
        maxUnits -= U16_LENGTH(Next(text, position));
        if (maxUnits < 0) {
            break;
        }
    }
    return std::string(text.substr(0, kept));
}

} // namespace Corvel
