/*
 * Works on UTF-8 text, with two paths for case. Without a language, MapCodePoints turns one code
 * point into one other; with a language, the text goes through UTF-16 to ICU's full mapping, which
 * may change its length, and back. Comparisons that ignore case fold both sides the first way,
 * trimming walks code points, and Replace is Split followed by Join. URL escaping works on single
 * bytes.
 */
#include "engine/data/Strings.h"

#include "engine/data/Capitals.h"
#include "engine/data/Utf.h"

#include <fmt/format.h>
#include <unicode/casemap.h>
#include <unicode/coll.h>
#include <unicode/edits.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <numeric>

namespace Corvel {
namespace {

bool IsWhiteSpace(char32_t point) {
    return u_isUWhiteSpace(static_cast<UChar32>(point)) != 0;
}

// One code point gives exactly one, so "ß" stays "ß" in capitals here. The reserved size is only
// an estimate, as a mapped letter may take a different number of bytes.
std::string MapCodePoints(std::string_view text, UChar32 (*map)(UChar32)) {
    std::string mapped;
    mapped.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        Utf::Append(mapped, static_cast<char32_t>(map(static_cast<UChar32>(Utf::Next(text, position)))));
    }
    return mapped;
}

UChar32 FoldCase(UChar32 point) {
    return u_foldCase(point, U_FOLD_CASE_DEFAULT);
}

std::string Folded(std::string_view text) {
    return MapCodePoints(text, FoldCase);
}

// The width is measured against Utf::Length16, not bytes. A longer text gives a negative
// difference, which must become 0 before the cast to an unsigned size: width 5 and length 7 give
// no padding.
std::string Padding(std::string_view text, int width, char padding) {
    return std::string(static_cast<std::size_t>(std::max(0, width - Utf::Length16(text))), padding);
}

} // namespace

bool Strings::IsBlank(std::string_view text) {
    return TrimStart(text).empty();
}

std::string Strings::Trim(std::string_view text) {
    return TrimEnd(TrimStart(text));
}

std::string Strings::TrimStart(std::string_view text) {
    std::size_t start = 0;
    // Utf::Next moves `position` past the character it reads, even the one that ends the loop, so
    // `start` follows only after white space: in "  a" it stops at 2 while `position` reaches 3.
    for (std::size_t position = 0; position < text.size() && IsWhiteSpace(Utf::Next(text, position));) {
        start = position;
    }
    return std::string(text.substr(start));
}

std::string Strings::TrimEnd(std::string_view text) {
    // Stays just behind the last character that is not white space: "a b " gives 3, which keeps
    // the inner space, and blank text leaves 0.
    std::size_t end = 0;
    for (std::size_t position = 0; position < text.size();) {
        if (!IsWhiteSpace(Utf::Next(text, position))) {
            end = position;
        }
    }
    return std::string(text.substr(0, end));
}

std::string Strings::ToLower(std::string_view text) {
    return MapCodePoints(text, u_tolower);
}

std::string Strings::ToUpper(std::string_view text) {
    return MapCodePoints(text, u_toupper);
}

namespace {

enum class Casing { Upper, Lower, FirstLetter, EachWord };

/// ICU's locale for a language code such as "tr" or "pt-BR"; the root, which no language tailors, for any other.
icu::Locale LocaleOf(std::string_view language) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale =
        icu::Locale::forLanguageTag(icu::StringPiece(language.data(), static_cast<int32_t>(language.size())), status);
    return U_SUCCESS(status) && !locale.isBogus() ? locale : icu::Locale::getRoot();
}

int32_t MapCase(Casing casing, const char* locale, std::u16string_view text, char16_t* to, int32_t room,
                icu::Edits& edits, UErrorCode& status) {
    const auto* from = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    auto* into = reinterpret_cast<UChar*>(to);
    switch (casing) {
    case Casing::Upper:
        return icu::CaseMap::toUpper(locale, 0, from, length, into, room, &edits, status);
    case Casing::Lower:
        return icu::CaseMap::toLower(locale, 0, from, length, into, room, &edits, status);
    case Casing::FirstLetter:
        // The whole text counts as one word, so only its first letter changes. The call after the
        // switch leaves that option out, and ICU finds the word boundaries itself.
        return icu::CaseMap::toTitle(locale, U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_LOWERCASE, nullptr, from, length,
                                     into, room, &edits, status);
    case Casing::EachWord:
        break;
    }
    return icu::CaseMap::toTitle(locale, U_TITLECASE_NO_LOWERCASE, nullptr, from, length, into, room, &edits, status);
}

/// `text` in the other case, and for each unit of the result the index of the unit of `text` that it comes from.
std::u16string MapCase(Casing casing, std::u16string_view text, std::string_view language,
                       std::vector<std::size_t>* sources) {
    const icu::Locale locale = LocaleOf(language);
    // Leaves room for moderate growth: 10 units get 19. Ten "ß" in capitals need 20 and take the
    // second pass below.
    std::u16string mapped(text.size() + text.size() / 2 + 4, u'\0');
    icu::Edits edits;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length =
        MapCase(casing, locale.getName(), text, mapped.data(), static_cast<int32_t>(mapped.size()), edits, status);
    // On overflow ICU still returns the length it needs, so the second pass fits exactly. The
    // status has to be cleared first, because ICU does nothing when handed a failed one.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        mapped.assign(static_cast<std::size_t>(length), u'\0');
        edits.reset();
        status = U_ZERO_ERROR;
        length = MapCase(casing, locale.getName(), text, mapped.data(), length, edits, status);
    }
    // The text then stays as it was, with each unit as its own source, so callers need no error
    // path.
    if (U_FAILURE(status)) {
        mapped.assign(text);
        if (sources) {
            sources->resize(text.size());
            std::iota(sources->begin(), sources->end(), std::size_t{0});
        }
        return mapped;
    }
    mapped.resize(static_cast<std::size_t>(length));
    if (sources) {
        sources->assign(mapped.size(), 0);
        // Units of a changed stretch all point to its first source unit, and those of an unchanged
        // one map one to one: the capitals of "1aß" are "1ASS", with the sources 0, 1, 2 and 2.
        for (auto change = edits.getFineIterator(); change.next(status);) {
            for (int32_t unit = 0; unit < change.newLength(); ++unit) {
                (*sources)[static_cast<std::size_t>(change.destinationIndex() + unit)] =
                    static_cast<std::size_t>(change.sourceIndex() + (change.hasChange() ? 0 : unit));
            }
        }
    }
    return mapped;
}

std::string MapCase(Casing casing, std::string_view text, std::string_view language) {
    return Utf::FromUtf16(MapCase(casing, Utf::ToUtf16(text), language, nullptr));
}

} // namespace

std::string Strings::ToUpper(std::string_view text, std::string_view language) {
    return MapCase(Casing::Upper, text, language);
}

std::string Strings::ToLower(std::string_view text, std::string_view language) {
    return MapCase(Casing::Lower, text, language);
}

std::string Strings::Capitalize(std::string_view text, std::string_view language, bool eachWord) {
    return MapCase(eachWord ? Casing::EachWord : Casing::FirstLetter, text, language);
}

std::u16string CapitalsOf(std::u16string_view text, std::string_view language, std::vector<std::size_t>& sources) {
    return MapCase(Casing::Upper, text, language, &sources);
}

bool Strings::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    std::size_t inA = 0;
    std::size_t inB = 0;
    while (inA < a.size() && inB < b.size()) {
        if (FoldCase(static_cast<UChar32>(Utf::Next(a, inA))) != FoldCase(static_cast<UChar32>(Utf::Next(b, inB)))) {
            return false;
        }
    }
    // Both must end together: "ab" against "abc" leaves the loop without a difference and is told
    // apart here.
    return inA == a.size() && inB == b.size();
}

bool Strings::Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool Strings::ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return Contains(Folded(text), Folded(part));
}

bool Strings::StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return Folded(text).starts_with(Folded(prefix));
}

int Strings::Collate(std::string_view a, std::string_view b) {
    UErrorCode status = U_ZERO_ERROR;
    // Created on the first call and then kept. The root locale makes the order independent of the
    // device's language; if ICU supplies no collator, the order falls back to plain bytes.
    static const std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    return collator ? collator->compareUTF8(a, b, status) : a.compare(b);
}

std::vector<std::string> Strings::Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator is found at 0 and would never shorten the text, so it ends the loop and
    // the text comes back whole. With ",", "a,,b," gives "a", "", "b" and "".
    for (auto end = text.find(separator); end != std::string_view::npos && !separator.empty();
         end = text.find(separator)) {
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

std::vector<std::string> Strings::SplitNonEmpty(std::string_view text, std::string_view separator) {
    auto pieces = Split(text, separator);
    std::erase(pieces, "");
    return pieces;
}

std::string Strings::Join(std::span<const std::string> pieces, std::string_view separator) {
    return fmt::format("{}", fmt::join(pieces, separator));
}

std::string Strings::Replace(std::string_view text, std::string_view from, std::string_view to) {
    // Inserted text is not searched again: "aaa" with "aa" replaced by "b" gives "ba". An empty
    // `from` changes nothing.
    return Join(Split(text, from), to);
}

std::string Strings::PadLeft(std::string_view text, int width, char padding) {
    return Padding(text, width, padding).append(text);
}

std::string Strings::PadRight(std::string_view text, int width, char padding) {
    return std::string(text) + Padding(text, width, padding);
}

std::string Strings::FromBool(bool value) {
    return value ? "True" : "False";
}

std::optional<bool> Strings::TryParseBool(std::string_view text) {
    const std::string word = ToLower(Trim(text));
    if (word != "true" && word != "false") {
        return std::nullopt;
    }
    return word == "true";
}

namespace {

template <typename Keeps>
std::string PercentEncoded(std::string_view text, const Keeps& keeps) {
    std::string escaped;
    for (const char each : text) {
        if (keeps(each)) {
            escaped += each;
        } else {
            // Every byte is written on its own, so "é" becomes "%C3%A9". The cast matters where
            // char is signed: a byte above 127 would otherwise print as a negative number.
            escaped += fmt::format("%{:02X}", static_cast<unsigned char>(each));
        }
    }
    return escaped;
}

} // namespace

std::string Strings::EscapeUrl(std::string_view text) {
    return PercentEncoded(text, [](char each) {
        const auto byte = static_cast<unsigned char>(each);
        // The ASCII test comes first because isalnum may accept higher bytes under some C locales.
        return (isascii(byte) && std::isalnum(byte)) || Contains("-._~", {&each, 1});
    });
}

std::string Strings::EscapeUrl(std::string_view text, std::string_view escaping) {
    return PercentEncoded(text, [escaping](char each) { return !Contains(escaping, {&each, 1}); });
}

std::string Strings::UnescapeUrl(std::string_view text) {
    constexpr std::size_t EscapeLength = 3;
    std::string plain;
    while (!text.empty()) {
        unsigned char byte = 0;
        // Both hex digits must be consumed: "%41" gives "A", while parsing "%4G" stops at the "G".
        // Otherwise only one byte is taken and the next ones are looked at afresh, so "%%41" gives
        // "%A".
        const bool isEscape =
            text.size() >= EscapeLength && text.front() == '%' &&
            std::from_chars(&text[1], text.data() + EscapeLength, byte, 16).ptr == text.data() + EscapeLength;
        plain += isEscape ? static_cast<char>(byte) : text.front();
        text.remove_prefix(isEscape ? EscapeLength : 1);
    }
    return plain;
}

} // namespace Corvel
