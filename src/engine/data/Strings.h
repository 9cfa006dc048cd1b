#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// Operations on UTF-8 text. White space follows Unicode and never the device's language; so does case, unless a
/// language is given.
class Strings {
public:
    /// Empty, or nothing but white space.
    static bool IsBlank(std::string_view text);
    static std::string Trim(std::string_view text);
    static std::string TrimStart(std::string_view text);
    static std::string TrimEnd(std::string_view text);

    /// Letter by letter, the same in every language: for codes and keys, not for what a player reads.
    static std::string ToLower(std::string_view text);
    static std::string ToUpper(std::string_view text);
    /// Case as `language` (a code such as "tr" or "pt-BR") writes it, for what a player reads: Turkish and Azerbaijani
    /// "i" gives "İ" and "I" gives "ı", German "ß" gives "SS", and Greek capitals drop their accents ("Άγιος" gives
    /// "ΑΓΙΟΣ") but keep a diaeresis that an accent stood for ("άι" gives "ΑΪ").
    static std::string ToUpper(std::string_view text, std::string_view language);
    static std::string ToLower(std::string_view text, std::string_view language);
    /// The first letter in capitals, or that of every word, and the rest as it is: Greek "άλμα" gives "Άλμα", Dutch
    /// "ijs" gives "IJs".
    static std::string Capitalize(std::string_view text, std::string_view language, bool eachWord = false);
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
    static bool Contains(std::string_view text, std::string_view part);
    static bool ContainsIgnoreCase(std::string_view text, std::string_view part);
    static bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
    /// Negative, zero or positive, in the order in which a person would list names.
    static int Collate(std::string_view a, std::string_view b);

    /// Keeps empty pieces, so the empty text gives one.
    static std::vector<std::string> Split(std::string_view text, std::string_view separator);
    static std::vector<std::string> SplitNonEmpty(std::string_view text, std::string_view separator);
    static std::string Join(std::span<const std::string> pieces, std::string_view separator);
    static std::string Replace(std::string_view text, std::string_view from, std::string_view to);
    static std::string PadLeft(std::string_view text, int width, char padding = ' ');
    static std::string PadRight(std::string_view text, int width, char padding = ' ');

    /// "True" or "False".
    static std::string FromBool(bool value);
    /// Reads "true" or "false" in any case.
    static std::optional<bool> TryParseBool(std::string_view text);

    /// Percent-encodes everything but letters, digits and "-._~".
    static std::string EscapeUrl(std::string_view text);
    /// Percent-encodes only these characters, so that a whole address stays one address.
    static std::string EscapeUrl(std::string_view text, std::string_view escaping);
    /// Leaves malformed escapes as they are.
    static std::string UnescapeUrl(std::string_view text);
};

} // namespace Corvel
