/*
 * Writes numbers through ICU formatters that are built once for each pair of language and
 * separators and then reused. Every formatter derives from one plain formatter, so rounding,
 * digits and separators agree among them. The forms that choose their precision or unit first
 * format the amount, read back the number shown, and then format again. ICU errors are carried
 * along in the formatted number and surface where it becomes a string, which is then empty. Only
 * the forms that add a sign of their own pass through InOrder; the compact and whole forms come
 * back without direction marks.
 */
#include "engine/text/NumberText.h"

#include "engine/platform/Locale.h"
#include "engine/text/Localization.h"

#include <unicode/dcfmtsym.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace Corvel {
namespace {

constexpr std::string_view LeftToRightMark = "\u200E";

namespace number = icu::number;

// Looks for ASCII letters only; accented Latin letters do not count.
bool HasLatinLetter(const icu::UnicodeString& text) {
    for (int32_t index = 0; index < text.length(); ++index) {
        if (const char16_t unit = text[index]; (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z')) {
            return true;
        }
    }
    return false;
}

/// The language's short form of large amounts, unless it would write them with Latin letters in a language of
/// another script ("1.2K" in Hebrew or Thai): such a language writes its own words ("1.2 אלף", "1.2 พัน").
number::Notation ShortForm(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale likely(locale);
    // Fills in the script that a bare language code leaves out, so that "he" is known to be
    // written in Hebrew script. If this fails, the language counts as Latin and keeps its short
    // form.
    likely.addLikelySubtags(status);
    const bool latinScript = U_FAILURE(status) || std::string_view(likely.getScript()) == "Latn";
    // A sample amount just large enough to show how the language shortens thousands.
    const icu::UnicodeString shortened = number::NumberFormatter::withLocale(locale)
                                             .notation(number::Notation::compactShort())
                                             .formatInt(1500, status)
                                             .toString(status);
    return !latinScript && U_SUCCESS(status) && HasLatinLetter(shortened) ? number::Notation::compactLong()
                                                                          : number::Notation::compactShort();
}

/// The formatters of the current language, in Latin digits, as the catalogues write their numbers, and with the
/// separators of the player's region, as every other number of the game.
struct Formatters {
    Formatters(const std::string& languageTag, const NumberSymbols& separators) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale locale = icu::Locale::forLanguageTag(languageTag, status);
        locale.setKeywordValue("numbers", "latn", status);
        // A tag that ICU refuses gets English words and digits, still with the region's
        // separators.
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            locale = icu::Locale::getEnglish();
        }
        icu::DecimalFormatSymbols symbols(locale, status);
        symbols.setSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol,
                          icu::UnicodeString::fromUTF8(separators.Decimal));
        symbols.setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol,
                          icu::UnicodeString::fromUTF8(separators.Group));
        // ICU would otherwise round halves to the even digit: 12.25 to one place gives 12.3 here,
        // not 12.2. CompactIn rounds with std::round, which also takes halves away from zero.
        plain = number::NumberFormatter::withLocale(locale).roundingMode(UNUM_ROUND_HALFUP);
        if (U_SUCCESS(status)) {
            // Without usable symbols the locale's own separators remain.
            plain = plain.symbols(symbols);
        }
        // Must follow the symbols, since both derived formatters copy what plain holds at this
        // point.
        compact = plain.notation(ShortForm(locale));
        times = plain.grouping(UNUM_GROUPING_OFF).precision(number::Precision::maxFraction(2));
    }

    number::LocalizedNumberFormatter plain;
    number::LocalizedNumberFormatter compact;
    number::LocalizedNumberFormatter times;
};

const Formatters& Current() {
    static std::map<std::string, Formatters, std::less<>> known;
    const NumberSymbols& separators = Locale::Symbols();
    // The separators are part of the key, so a change of language or region selects another entry
    // and nothing has to be discarded. References handed out stay valid, because map entries do
    // not move and none is erased.
    const std::string key = Localization::CurrentLanguageCode() + " " + separators.Decimal + separators.Group;
    if (const auto found = known.find(key); found != known.end()) {
        return found->second;
    }
    return known.emplace(key, Formatters(Localization::CurrentLanguageCode(), separators)).first->second;
}

std::string Written(const number::FormattedNumber& formatted) {
    UErrorCode status = U_ZERO_ERROR;
    std::string text;
    // An error from the formatting call comes out here too, so callers need not check their own
    // status.
    formatted.toString(status).toUTF8String(text);
    return U_SUCCESS(status) ? text : std::string();
}

/// The value that a formatted number shows, from its digits alone: 12.5 of "12.5K" or of "12,5 тыс.".
std::optional<double> ShownValue(const number::FormattedNumber& formatted) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatted.toTempString(status);
    icu::ConstrainedFieldPosition position;
    position.constrainCategory(UFIELD_CATEGORY_NUMBER);
    std::string digits;
    while (formatted.nextPosition(position, status) && U_SUCCESS(status)) {
        const bool isFraction = position.getField() == UNUM_FRACTION_FIELD;
        if (position.getField() != UNUM_INTEGER_FIELD && !isFraction) {
            // Skips signs, units and the separators' own fields. A group separator also lies
            // inside the integer field, where the digit test below drops it.
            continue;
        }
        // Puts a point before the fraction whatever the language uses, as std::stod gets it. The
        // sign is not read, so -1500 shown as "-1.5K" gives 1.5.
        digits += isFraction ? "." : "";
        for (int32_t index = position.getStart(); index < position.getLimit(); ++index) {
            if (const char16_t unit = text[index]; unit >= u'0' && unit <= u'9') {
                digits += static_cast<char>(unit);
            }
        }
    }
    // An amount without digits, such as infinity, has no shown value.
    if (U_FAILURE(status) || digits.empty() || digits.front() == '.') {
        return std::nullopt;
    }
    return std::stod(digits);
}

} // namespace

// A negative digit count is taken as zero. The digits are a maximum, so 12,000 gives "12K" and not
// "12.0K".
std::string NumberText::Compact(double value, int maxFractionDigits) {
    UErrorCode status = U_ZERO_ERROR;
    return Written(Current()
                       .compact.precision(number::Precision::maxFraction(std::max(maxFractionDigits, 0)))
                       .formatDouble(value, status));
}

std::string NumberText::CompactIn(double value, int thousands, int maxFractionDigits) {
    constexpr double Thousand = 1000.0;
    const int digits = std::max(maxFractionDigits, 0);
    const double unit = std::pow(Thousand, thousands);
    const double scale = std::pow(10.0, digits);
    // The amount in the wanted unit after rounding: 999,999 in thousands with one digit is
    // 999.999, then 9999.99 tenths, rounded to 10,000 and so 1000.
    const double shown = std::round(value / unit * scale) / scale;
    // Below a thousand of the unit the ordinary form is used. Negative amounts take this way too,
    // as do NaN, infinity and a unit of one.
    if (thousands <= 0 || shown < Thousand || !std::isfinite(shown)) {
        return Compact(value, maxFractionDigits);
    }
    // The language's own words for the unit, taken from the largest whole amount that it writes in them, with the
    // rounded amount put in the place of its digits.
    const Formatters& formatters = Current();
    UErrorCode status = U_ZERO_ERROR;
    const number::FormattedNumber largest =
        formatters.compact.precision(number::Precision::integer()).formatDouble((Thousand - 1.0) * unit, status);
    // For thousands this formats 999,000 and expects to read 999. A language that counts in ten
    // thousands shows about 100 of its own unit instead, so it has no such unit and the ordinary
    // form is used.
    if (ShownValue(largest) != Thousand - 1.0) {
        return Compact(value, maxFractionDigits);
    }
    const icu::UnicodeString words = largest.toTempString(status);
    icu::ConstrainedFieldPosition position;
    position.constrainCategory(UFIELD_CATEGORY_NUMBER);
    // The range starts out reversed, so finding no integer field leaves start at or past limit and
    // is caught below.
    int32_t start = words.length();
    int32_t limit = 0;
    while (largest.nextPosition(position, status) && U_SUCCESS(status)) {
        if (position.getField() == UNUM_INTEGER_FIELD) {
            start = std::min(start, position.getStart());
            limit = std::max(limit, position.getLimit());
        }
    }
    // Grouping is off so that the result reads "1000K" and not "1,000K".
    const number::FormattedNumber amount = formatters.plain.grouping(UNUM_GROUPING_OFF)
                                               .precision(number::Precision::maxFraction(digits))
                                               .formatDouble(shown, status);
    if (U_FAILURE(status) || start >= limit) {
        return Compact(value, maxFractionDigits);
    }
    icu::UnicodeString written(words);
    // Replaces only the digits, so "999K" becomes "1000K" and whatever stands before or after them
    // is kept.
    written.replace(start, limit - start, amount.toTempString(status));
    std::string text;
    written.toUTF8String(text);
    return U_SUCCESS(status) ? text : Compact(value, maxFractionDigits);
}

std::string NumberText::Compact(double value, const FractionDigits& fractionDigits) {
    const Formatters& formatters = Current();
    UErrorCode status = U_ZERO_ERROR;
    // Unlimited precision gives the callback the amount before rounding: 1500 is shown as 1.5, and
    // an answer of 2 then gives "1.50K". If no value can be read, the callback is not asked and no
    // fraction is written.
    const std::optional<double> shown =
        ShownValue(formatters.compact.precision(number::Precision::unlimited()).formatDouble(value, status));
    const int digits = shown ? std::max(fractionDigits(*shown), 0) : 0;
    return Written(formatters.compact.precision(number::Precision::fixedFraction(digits)).formatDouble(value, status));
}

std::string NumberText::Whole(std::int64_t value) {
    UErrorCode status = U_ZERO_ERROR;
    return Written(Current().plain.formatInt(value, status));
}

std::string NumberText::Signed(std::int64_t value) {
    // Zero has no sign to keep in place, so it needs no marks either.
    if (value == 0) {
        return "0";
    }
    // The magnitude of the smallest number has no positive counterpart: it is written from its unsigned value.
    const auto magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    UErrorCode status = U_ZERO_ERROR;
    // Goes in as decimal text because the magnitude can be 9223372036854775808, one more than
    // formatInt can take.
    const std::string digits = Written(Current().plain.formatDecimal(std::to_string(magnitude).c_str(), status));
    return InOrder((value < 0 ? "-" : "+") + digits);
}

std::string NumberText::AtLeast(std::int64_t value) {
    return InOrder(Whole(value) + "+");
}

// At most two digits follow the point and thousands are not grouped: 1.256 gives "x1.26".
std::string NumberText::Times(double value) {
    UErrorCode status = U_ZERO_ERROR;
    const std::string digits = Written(Current().times.formatDouble(value, status));
    return InOrder("x" + digits);
}

std::string NumberText::InOrder(std::string_view text) {
    if (!Localization::IsRightToLeft()) {
        return std::string(text);
    }
    // A mark that reads from the left on either side makes the number and its signs one run that reads from the left.
    std::string marked(LeftToRightMark);
    marked += text;
    marked += LeftToRightMark;
    return marked;
}

} // namespace Corvel
