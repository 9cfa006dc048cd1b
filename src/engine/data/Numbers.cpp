/*
 * Formats numbers by working on their decimal digits rather than on the binary value. For a real
 * number, `Format` takes the shortest digits that read back as the same value, `DecimalDigits`
 * holds them, and `Write` chooses between a standard letter and a picture. Rounding has to come
 * before layout, since `WriteMagnitude` prints whatever digits are left. Parsing goes the other
 * way through `TryParse`, and ICU supplies the separators, percent forms and money of a language.
 */
#include "engine/data/Numbers.h"

#include "engine/data/Strings.h"
#include "engine/data/Utf.h"

#include <fmt/format.h>
#include <unicode/dcfmtsym.h>
#include <unicode/numfmt.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>

namespace Corvel {
namespace {

constexpr auto NotFound = std::string_view::npos;
// These counts set how large a number may get before the general form turns to an exponent; they
// do not round. 20 digits hold the largest 64-bit integer, so integers without a precision stay
// plain.
constexpr int FloatDigits = 7;
constexpr int DoubleDigits = 15;
constexpr int IntegerDigits = 20;
constexpr int PercentShift = 2;

/// A number as decimal digits: 0.`Digits` times ten to the `Point`. Zero has no digits.
struct DecimalDigits {
    bool IsNegative = false;
    std::string Digits;
    int Point = 0;

    /// Reads "-123" or "1.25e+03".
    static DecimalDigits Read(std::string_view text) {
        DecimalDigits number;
        number.IsNegative = text.starts_with('-');
        text.remove_prefix(number.IsNegative ? 1 : 0);
        const std::size_t exponent = text.find('e');
        number.Digits = text.substr(0, exponent);
        // "1.25e+03" gives the digits 125 and the point 3 + 1 = 4, for 0.125 times ten to the 4.
        // Text without an exponent must be a whole number, since its length alone sets the point.
        number.Point = exponent == NotFound ? number.Count() : *Numbers::TryParseInt(text.substr(exponent + 1)) + 1;
        std::erase(number.Digits, '.');
        // Rounds nothing, but strips trailing zeros: "1200" becomes 12 with the point still at 4,
        // and "0" becomes no digits with the point at 0.
        number.Keep(number.Count());
        return number;
    }

    int Count() const { return static_cast<int>(Digits.size()); }
    // Places outside the stored digits read as zero, which supplies the zeros of 0.005 and 1200.
    char At(int index) const { return index >= 0 && index < Count() ? Digits[static_cast<std::size_t>(index)] : '0'; }
    // Zero has no sign, so -0.004 with "F2" gives "0.00".
    std::string Sign() const { return IsNegative && !Digits.empty() ? "-" : ""; }

    void Scale(int powerOfTen) { Point += Digits.empty() ? 0 : powerOfTen; }

    /// Rounds to `count` significant digits.
    void Keep(int count) {
        // The first dropped digit alone decides. A negative `count` reads as '0' here and leaves
        // zero.
        const bool roundsUp = At(count) >= '5';
        Digits.resize(static_cast<std::size_t>(std::clamp(count, 0, Count())));
        // Nines that take a carry become zeros and fall away, so the digit raised below is at most
        // 8: 1295 kept to 3 digits goes 129, 12, 13.
        Digits.erase(Digits.find_last_not_of(roundsUp ? '9' : '0') + 1);
        if (roundsUp && Digits.empty()) {
            // The carry ran out of the front: 0.996 to two digits loses both nines and becomes 1,
            // with the point moved from 0 to 1. Keeping no digits of 0.6 ends here too.
            Digits = "1";
            ++Point;
        } else if (roundsUp) {
            ++Digits.back();
        } else if (Digits.empty()) {
            Point = 0;
        }
    }
};

/// How a number is laid out without an exponent.
struct FixedLayout {
    int MinWhole = 1;
    int MinDecimals = 0;
    // Read by the callers that round, not by `WriteMagnitude`.
    int MaxDecimals = 0;
    bool IsGrouped = false;
};

std::string WriteMagnitude(const DecimalDigits& number, const FixedLayout& layout, const NumberSymbols& symbols) {
    constexpr int GroupSize = 3;
    std::string text;
    // `place` counts the whole digits still to write. For 1234.5 the digits are 12345 and the
    // point is 4, so a separator goes in at place 3, after the 1.
    for (int place = std::max(number.Point, layout.MinWhole); place > 0; --place) {
        if (layout.IsGrouped && !text.empty() && place % GroupSize == 0) {
            text += symbols.Group;
        }
        text += number.At(number.Point - place);
    }
    const int decimals = std::max(layout.MinDecimals, number.Count() - number.Point);
    text += decimals > 0 ? symbols.Decimal : "";
    for (int place = 0; place < decimals; ++place) {
        text += number.At(number.Point + place);
    }
    return text;
}

std::string WriteFixed(DecimalDigits number, const FixedLayout& layout, const NumberSymbols& symbols) {
    // Decimals are turned into significant digits: 1234.567 with two keeps 4 + 2 = 6. The sign is
    // taken after this, since rounding may leave zero.
    number.Keep(number.Point + layout.MaxDecimals);
    return number.Sign() + WriteMagnitude(number, layout, symbols);
}

std::string WriteScientific(DecimalDigits number, int minDecimals, int exponentDigits, const NumberSymbols& symbols) {
    // Saved before the point is moved behind the first digit: 1250 has the point 4, so the
    // exponent is 3. The width below counts the sign as well, so two digits give "+03".
    const int exponent = number.Digits.empty() ? 0 : number.Point - 1;
    number.Point = 1;
    return fmt::format("{}{}E{:+0{}}", number.Sign(), WriteMagnitude(number, {.MinDecimals = minDecimals}, symbols),
                       exponent, exponentDigits + 1);
}

std::string WriteGeneral(const DecimalDigits& number, int precision, const NumberSymbols& symbols) {
    constexpr int LowestPlainPoint = -3;
    // Plain down to 0.0001, whose point is -3; 0.00001 becomes "1E-05". Counting the digits keeps
    // 16777216.0f plain, as its 8 digits pass the 7 of a float.
    if (number.Point > std::max(precision, number.Count()) || number.Point < LowestPlainPoint) {
        return WriteScientific(number, 0, 2, symbols);
    }
    return number.Sign() + WriteMagnitude(number, {}, symbols);
}

/// One section of a picture pattern: a run of digit places between literal texts.
struct NumberPicture {
    std::string Prefix;
    std::string Suffix;
    FixedLayout Layout{.MinWhole = 0};
    bool HasPlaces = false;
    bool IsPercent = false;

    explicit NumberPicture(std::string_view section) {
        bool isQuoted = false;
        for (std::size_t index = 0; index < section.size(); ++index) {
            const char each = section[index];
            std::string& literal = HasPlaces ? Suffix : Prefix;
            if (each == '\'') {
                isQuoted = !isQuoted;
            } else if (each == '\\' && index + 1 < section.size()) {
                literal += section[++index];
            } else if (isQuoted || !TakePlace(each)) {
                // An unquoted percent sign is printed and also scales the number; one after a
                // backslash is just text.
                IsPercent |= !isQuoted && each == '%';
                literal += each;
            }
        }
    }

    DecimalDigits Round(DecimalDigits number) const {
        // Scaled first, so that the decimals are those of the percentage: 0.126 with "0%" gives
        // "13%".
        number.Scale(IsPercent ? PercentShift : 0);
        number.Keep(number.Point + Layout.MaxDecimals);
        return number;
    }

private:
    bool TakePlace(char each) {
        if (each == '.') {
            _isInDecimals = true;
        } else if (each == ',' && HasPlaces) {
            Layout.IsGrouped = true;
        } else if (each != '0' && each != '#') {
            return false;
        } else if (_isInDecimals) {
            ++Layout.MaxDecimals;
            // The last '0' sets the minimum, so "0.0#" has one or two decimals and "0.#0" has two.
            Layout.MinDecimals = each == '0' ? Layout.MaxDecimals : Layout.MinDecimals;
        } else if (each == '0' || Layout.MinWhole > 0) {
            // After the first '0' a '#' counts as well, so "0#" asks for two whole digits.
            ++Layout.MinWhole;
        }
        HasPlaces = true;
        return true;
    }

    bool _isInDecimals = false;
};

std::string WritePicture(const DecimalDigits& number, std::string_view pattern, const NumberSymbols& symbols) {
    constexpr std::size_t ZeroSection = 2;
    const auto sections = Strings::Split(pattern, ";");
    const bool hasOwnSign = number.IsNegative && sections.size() > 1;
    NumberPicture picture(sections[hasOwnSign ? 1 : 0]);
    const DecimalDigits rounded = picture.Round(number);
    // Judged after rounding: -0.4 with "+0;-0;0" rounds to zero by the second section and is then
    // written by the third, as "0". Without a third, zero takes the first.
    if (rounded.Digits.empty()) {
        picture = NumberPicture(sections[sections.size() > ZeroSection ? ZeroSection : 0]);
    }
    return (hasOwnSign ? "" : rounded.Sign()) + picture.Prefix +
           (picture.HasPlaces ? WriteMagnitude(rounded, picture.Layout, symbols) : "") + picture.Suffix;
}

struct StandardPattern {
    char Letter = 'G';
    std::optional<int> Precision;
};

// Nothing means that the pattern is a picture. An empty one stands for "G", and a letter without
// digits leaves the precision open, so that `Write` can choose it.
std::optional<StandardPattern> ReadStandardPattern(std::string_view pattern) {
    constexpr std::size_t MaxLength = 3;
    if (pattern.empty()) {
        return StandardPattern{};
    }
    const auto letter = static_cast<char>(std::toupper(static_cast<unsigned char>(pattern.front())));
    if (pattern.size() > MaxLength || !Strings::Contains("DEFGNPRX", {&letter, 1}) ||
        pattern.find_first_not_of("0123456789", 1) != NotFound) {
        return std::nullopt;
    }
    return StandardPattern{letter, Numbers::TryParseInt(pattern.substr(1))};
}

std::string Write(DecimalDigits number, int typeDigits, std::string_view pattern, const NumberSymbols& symbols) {
    constexpr int DefaultScientificDecimals = 6;
    const auto standard = ReadStandardPattern(pattern);
    if (!standard) {
        return WritePicture(number, pattern, symbols);
    }
    const auto [letter, precision] = *standard;
    const int decimals = precision.value_or(letter == 'E' ? DefaultScientificDecimals : 2);
    switch (letter) {
    case 'D':
        // The precision is a minimum of whole digits here: 7 with "D4" gives "0007".
        return WriteFixed(number, {.MinWhole = std::max(1, precision.value_or(1))}, symbols);
    case 'F':
    case 'N':
        return WriteFixed(number, {1, decimals, decimals, letter == 'N'}, symbols);
    case 'P':
        number.Scale(PercentShift);
        return WriteFixed(number, {1, decimals, decimals, true}, symbols) + " %";
    case 'E':
        number.Keep(decimals + 1);
        return WriteScientific(number, decimals, 3, symbols);
    default:
        // Rounding may bring on the exponent: 1234.5 with "G3" keeps 123, whose point of 4 passes
        // 3, and gives "1.23E+03".
        number.Keep(precision.value_or(number.Count()));
        return WriteGeneral(number, precision.value_or(typeDigits), symbols);
    }
}

template <class Real>
std::string FormatReal(Real value, int typeDigits, std::string_view pattern, const NumberSymbols& symbols) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    std::array<char, 32> buffer{};
    const char* end = std::to_chars(buffer.begin(), buffer.end(), value, std::chars_format::scientific).ptr;
    return Write(DecimalDigits::Read({buffer.data(), end}), typeDigits, pattern, symbols);
}

template <class T>
std::optional<T> TryParse(std::string_view text) {
    constexpr std::string_view WhiteSpace = " \t\n\v\f\r";
    text.remove_prefix(std::min(text.find_first_not_of(WhiteSpace), text.size()));
    text = text.substr(0, text.find_last_not_of(WhiteSpace) + 1);
    // `from_chars` does not accept a plus. "+-5" keeps its plus and so fails, where dropping it
    // would read -5.
    if (text.starts_with('+') && !text.starts_with("+-")) {
        text.remove_prefix(1);
    }
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12a" does not parse.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

constexpr char16_t LeftToRightMark = u'\u200E';

bool HasLeftToRightLetter(const icu::UnicodeString& text) {
    for (int32_t index = 0; index < text.length(); index = text.moveIndex32(index, 1)) {
        if (Utf::DirectionOf(text.char32At(index)) == Utf::Direction::FromTheLeft) {
            return true;
        }
    }
    return false;
}

} // namespace

NumberSymbols NumberSymbols::Of(const std::string& languageTag) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(languageTag, status);
    // The digits are always Latin, so the separators must be those that go with them.
    locale.setKeywordValue("numbers", "latn", status);
    const icu::DecimalFormatSymbols known(locale, status);
    // ICU calls do nothing once `status` holds a failure, so one check after the last of them is
    // enough.
    if (U_FAILURE(status)) {
        return {};
    }
    // Emptied because `toUTF8String` appends; the default separators would stay in front.
    NumberSymbols symbols{"", ""};
    known.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(symbols.Decimal);
    known.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol).toUTF8String(symbols.Group);
    return symbols;
}

PercentForm PercentForm::Of(const std::string& languageTag) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(languageTag, status);
    locale.setKeywordValue("numbers", "latn", status);
    const std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createPercentInstance(locale, status));
    if (U_FAILURE(status)) {
        return {};
    }
    // The language's own share of one digit shows where the sign and its space go.
    icu::UnicodeString written;
    format->format(0.05, written);
    const int32_t digit = written.indexOf(u'5');
    if (digit < 0) {
        return {};
    }
    PercentForm form{"", ""};
    written.tempSubStringBetween(0, digit).toUTF8String(form.Prefix);
    written.tempSubStringBetween(digit + 1).toUTF8String(form.Suffix);
    return form;
}

std::string PercentForm::Apply(std::string_view number) const {
    const bool hasSign = !Prefix.empty() && !number.empty() && (number.front() == '-' || number.front() == '+');
    const std::string_view sign = hasSign ? number.substr(0, 1) : std::string_view{};
    return fmt::format("{}{}{}{}", sign, Prefix, number.substr(sign.size()), Suffix);
}

std::string Numbers::FormatMoney(double amount, std::string_view currencyCode, const std::string& languageTag) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(languageTag, status);
    locale.setKeywordValue("numbers", "latn", status);
    const std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createCurrencyInstance(locale, status));
    icu::UnicodeString code =
        icu::UnicodeString::fromUTF8(icu::StringPiece(currencyCode.data(), static_cast<int32_t>(currencyCode.size())));
    // `format` may be null after a failure, so it is touched only on success.
    if (U_SUCCESS(status)) {
        format->setCurrency(code.getTerminatedBuffer(), status);
    }
    if (U_FAILURE(status)) {
        // Falls back to the invariant form, such as "2.99 USD".
        return fmt::format("{} {}", Format(amount, "F2"), currencyCode);
    }
    icu::UnicodeString written;
    icu::FieldPosition symbol(UNUM_CURRENCY_FIELD);
    format->format(amount, written, symbol);
    if (locale.isRightToLeft() &&
        HasLeftToRightLetter(written.tempSubStringBetween(symbol.getBeginIndex(), symbol.getEndIndex()))) {
        // "US$" at the end of a line that reads from the right would break apart to "$US": a mark after it holds it
        // together.
        written.insert(symbol.getEndIndex(), LeftToRightMark);
    }
    std::string text;
    written.toUTF8String(text);
    return text;
}

std::string Numbers::ToString(float value) {
    return Format(value, "");
}

std::string Numbers::ToString(double value) {
    return Format(value, "");
}

std::string Numbers::Format(float value, std::string_view pattern, const NumberSymbols& symbols) {
    return FormatReal(value, FloatDigits, pattern, symbols);
}

std::string Numbers::Format(double value, std::string_view pattern, const NumberSymbols& symbols) {
    return FormatReal(value, DoubleDigits, pattern, symbols);
}

// `bits` has the width of the original type, so an `int` of -1 gives eight f's with "x". `decimal`
// carries the sign for the other patterns.
std::string Numbers::FormatInteger(std::string_view decimal, std::uint64_t bits, std::string_view pattern,
                                   const NumberSymbols& symbols) {
    if (const auto standard = ReadStandardPattern(pattern); standard && standard->Letter == 'X') {
        const std::string digits = fmt::format("{:0{}x}", bits, standard->Precision.value_or(1));
        return pattern.front() == 'X' ? Strings::ToUpper(digits) : digits;
    }
    return Write(DecimalDigits::Read(decimal), IntegerDigits, pattern, symbols);
}

std::optional<int> Numbers::TryParseInt(std::string_view text) {
    return TryParse<int>(text);
}

std::optional<std::int64_t> Numbers::TryParseInt64(std::string_view text) {
    return TryParse<std::int64_t>(text);
}

std::optional<float> Numbers::TryParseFloat(std::string_view text) {
    return TryParse<float>(text);
}

std::optional<double> Numbers::TryParseDouble(std::string_view text) {
    return TryParse<double>(text);
}

} // namespace Corvel
