#include "engine/data/Strings.h"

#include "engine/data/Capitals.h"
#include "engine/data/Utf.h"

#include <fmt/format.h>
#include <unicode/coll.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

namespace Corvel {
namespace {

bool IsWhiteSpace(char32_t point) {
    return u_isUWhiteSpace(static_cast<UChar32>(point)) != 0;
}

std::string MapCodePoints(std::string_view text, UChar32 (*map)(UChar32)) {
    std::string mapped;
    mapped.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        Utf::Append(mapped, static_cast<char32_t>(map(static_cast<UChar32>(Utf::Next(text, position)))));
    }
    return mapped;
}

UChar32 UpperCase(UChar32 point) {
    return static_cast<UChar32>(CapitalOf(static_cast<char32_t>(point)));
}

UChar32 FoldCase(UChar32 point) {
    return u_foldCase(point, U_FOLD_CASE_DEFAULT);
}

std::string Folded(std::string_view text) {
    return MapCodePoints(text, FoldCase);
}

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
    for (std::size_t position = 0; position < text.size() && IsWhiteSpace(Utf::Next(text, position));) {
        start = position;
    }
    return std::string(text.substr(start));
}

std::string Strings::TrimEnd(std::string_view text) {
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
    return MapCodePoints(text, UpperCase);
}

char32_t CapitalOf(char32_t point) {
    switch (point) {
    case U'\u0390':
        return U'\u03AA';
    case U'\u03B0':
        return U'\u03AB';
    default:
        break;
    }
    switch (const auto upper = static_cast<char32_t>(u_toupper(static_cast<UChar32>(point)))) {
    case U'\u0386':
        return U'\u0391';
    case U'\u0388':
        return U'\u0395';
    case U'\u0389':
        return U'\u0397';
    case U'\u038A':
        return U'\u0399';
    case U'\u038C':
        return U'\u039F';
    case U'\u038E':
        return U'\u03A5';
    case U'\u038F':
        return U'\u03A9';
    default:
        return upper;
    }
}

bool Strings::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    std::size_t inA = 0;
    std::size_t inB = 0;
    while (inA < a.size() && inB < b.size()) {
        if (FoldCase(static_cast<UChar32>(Utf::Next(a, inA))) != FoldCase(static_cast<UChar32>(Utf::Next(b, inB)))) {
            return false;
        }
    }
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
    static const std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    return collator ? collator->compareUTF8(a, b, status) : a.compare(b);
}

std::vector<std::string> Strings::Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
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
            escaped += fmt::format("%{:02X}", static_cast<unsigned char>(each));
        }
    }
    return escaped;
}

} // namespace

std::string Strings::EscapeUrl(std::string_view text) {
    return PercentEncoded(text, [](char each) {
        const auto byte = static_cast<unsigned char>(each);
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
        const bool isEscape =
            text.size() >= EscapeLength && text.front() == '%' &&
            std::from_chars(&text[1], text.data() + EscapeLength, byte, 16).ptr == text.data() + EscapeLength;
        plain += isEscape ? static_cast<char>(byte) : text.front();
        text.remove_prefix(isEscape ? EscapeLength : 1);
    }
    return plain;
}

} // namespace Corvel
