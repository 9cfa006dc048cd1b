#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Corvel {

/// Text that does not have the form that was asked for.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The separators with which numbers are shown. The default is the invariant form that files and servers use.
struct NumberSymbols {
    std::string Decimal = ".";
    std::string Group = ",";

    /// Those of a language tag such as "pt-BR".
    static NumberSymbols Of(const std::string& languageTag);
};

/// Where a language writes the percent sign around a number: "5%" in English, "5 %" (with a no-break space) in
/// German, "%5" in Turkish.
struct PercentForm {
    std::string Prefix;
    std::string Suffix = "%";

    /// That of a language tag such as "tr".
    static PercentForm Of(const std::string& languageTag);

    /// A number written out, such as "-18,49", as a share: a sign stays in front, "-%18,49".
    std::string Apply(std::string_view number) const;
};

/// Numbers to and from text.
///
/// A pattern is a letter with an optional precision ("F2" fixed, "N0" grouped, "P1" percent, "E3", "D4" padded, "X8"
/// hexadecimal, "G", "R") or a picture ("0.#", "00", "#,##0.00", "0%", "+0;-0;0"). Halves round away from zero, in
/// the digits that the number prints with: 1.25 gives "1.3" and 2.675f gives "2.68".
class Numbers {
public:
    /// The shortest text that reads back as the same value: "3", "0.1", "1E-05", "NaN", "-Infinity".
    static std::string ToString(float value);
    static std::string ToString(double value);

    static std::string Format(float value, std::string_view pattern, const NumberSymbols& symbols = {});
    static std::string Format(double value, std::string_view pattern, const NumberSymbols& symbols = {});
    template <std::integral T>
    static std::string Format(T value, std::string_view pattern, const NumberSymbols& symbols = {}) {
        return FormatInteger(std::to_string(value), static_cast<std::make_unsigned_t<T>>(value), pattern, symbols);
    }

    /// An amount of money as a language tag such as "de-DE" writes it, in Latin digits: "2,99 $" for 2.99 "USD".
    static std::string FormatMoney(double amount, std::string_view currencyCode, const std::string& languageTag);

    // A sign and surrounding white space are allowed; a value out of range does not parse.
    static std::optional<int> TryParseInt(std::string_view text);
    static std::optional<std::int64_t> TryParseInt64(std::string_view text);
    static std::optional<float> TryParseFloat(std::string_view text);
    static std::optional<double> TryParseDouble(std::string_view text);

private:
    static std::string FormatInteger(std::string_view decimal, std::uint64_t bits, std::string_view pattern,
                                     const NumberSymbols& symbols);
};

} // namespace Corvel
