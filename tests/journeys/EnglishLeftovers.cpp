#include "journeys/EnglishLeftovers.h"

#include "engine/data/Json.h"
#include "engine/data/Regions.h"
#include "engine/data/Strings.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/text/Localization.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace Corvel {
namespace {

const Regex& Placeholders() {
    static const Regex placeholders(R"(\{[^}]*\})");
    return placeholders;
}

/// Names, numbers and placeholders read alike in every language.
bool IsWorded(const std::string& text) {
    const std::string words = Placeholders().Replace(text, "");
    return std::ranges::count_if(words, [](unsigned char c) { return std::isalpha(c) != 0; }) >= 4;
}

/// The text, with anything in the place of each placeholder.
std::string Pattern(const std::string& text) {
    static const Regex special(R"([.^$|()\[\]*+?\\])");
    return "^" + Placeholders().Replace(special.Replace(text, R"(\\$0)"), ".+") + "$";
}

/// Every term of a language and its text, as its files give them.
std::map<std::string, std::string> TableOf(const std::string& code) {
    std::map<std::string, std::string> table;
    for (const auto& file : Files::List(Paths::Asset("text") / code, ".json")) {
        for (const JsonMember& member : Json::Parse(Files::Read(file)).Members()) {
            table.emplace(member.Key, member.Value.AsString());
        }
    }
    return table;
}

} // namespace

EnglishLeftovers::EnglishLeftovers() : EnglishLeftovers(Localization::CurrentLanguageCode()) {}

EnglishLeftovers::EnglishLeftovers(std::string code) : _code(std::move(code)) {
    const std::map<std::string, std::string> translations = TableOf(_code);
    for (const auto& [term, english] : TableOf("en")) {
        const auto translated = translations.find(term);
        if (translated == translations.end() || Strings::ToLower(translated->second) == Strings::ToLower(english) ||
            !IsWorded(english)) {
            continue;
        }
        if (english.find('{') == std::string::npos) {
            _texts.insert(Strings::ToLower(english));
        } else {
            _patterns.emplace_back(Pattern(english), /*ignoreCase=*/true);
        }
    }
}

void EnglishLeftovers::AddCountries(std::initializer_list<std::string> isoCodes) {
    for (const std::string& code : isoCodes) {
        const std::string english = Regions::DisplayName(code, "en");
        if (english != Regions::DisplayName(code, _code)) {
            _texts.insert(Strings::ToLower(english));
        }
    }
}

bool EnglishLeftovers::Contains(const std::string& shown) const {
    static const Regex numeral(R"(\s+([IVX]+|\d+)$)");
    const std::string lower = Strings::ToLower(shown);
    return _texts.contains(lower) || _texts.contains(Strings::ToLower(numeral.Replace(shown, ""))) ||
           std::ranges::any_of(_patterns, [&](const Regex& pattern) { return pattern.IsMatch(shown); });
}

} // namespace Corvel
