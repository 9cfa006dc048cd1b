#pragma once

#include <string>
#include <string_view>

namespace Corvel {

/// Conversions from and to UTF-8, the form of every `std::string`. Malformed input reads as U+FFFD.
/// Limits and hashes that are shared with other devices count UTF-16 units.
class Utf {
public:
    static constexpr char32_t Replacement = U'\uFFFD';

    /// How a code point reads by itself: a letter of a script read from the left or from the right (or a mark that
    /// stands for one), or neither (a digit, a sign, a space), whose place the letters around it decide.
    enum class Direction { None, FromTheLeft, FromTheRight };
    static Direction DirectionOf(char32_t point);

    /// The code point at `position`, which is then moved past it.
    static char32_t Next(std::string_view text, std::size_t& position);
    static void Append(std::string& text, char32_t point);

    static std::u16string ToUtf16(std::string_view text);
    static std::string FromUtf16(std::u16string_view units);
    static std::u32string ToCodePoints(std::string_view text);
    static std::string FromCodePoints(std::u32string_view points);

    static int Length16(std::string_view text);
    /// The longest start of the text that has at most `maxUnits` UTF-16 units; never half a pair.
    static std::string Truncate16(std::string_view text, int maxUnits);
};

} // namespace Corvel
