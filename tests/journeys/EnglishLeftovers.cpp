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
#include <set>

namespace Corvel {
namespace {

/// Below this many letters, a text may well be a word of the language's own.
constexpr int LongTextLetters = 4;
/// A single letter is a unit or a letter of a word set apart, not a word.
constexpr int WordLetters = 2;

const Regex& Placeholders() {
    static const Regex placeholders(R"(\{[^}]*\})");
    return placeholders;
}

/// Names, numbers and placeholders read alike in every language.
int LettersOf(const std::string& text) {
    const std::string words = Placeholders().Replace(text, "");
    return static_cast<int>(std::ranges::count_if(words, [](unsigned char c) { return std::isalpha(c) != 0; }));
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
    std::set<std::string> own;
    for (const auto& [term, translated] : translations) {
        own.insert(Strings::ToLower(translated));
    }
    for (const auto& [term, text] : TableOf("en")) {
        // A term that the language lacks is shown in English, as it should be.
        const auto translated = translations.find(term);
        if (translated == translations.end()) {
            continue;
        }
        const std::string lower = Strings::ToLower(text);
        const int letters = LettersOf(text);
        if (Strings::ToLower(translated->second) == lower || letters < WordLetters ||
            (letters < LongTextLetters && own.contains(lower))) {
            continue;
        }
        if (text.find('{') == std::string::npos) {
            _texts.insert(lower);
        } else if (letters >= LongTextLetters) {
            _patterns.emplace_back(Pattern(text), /*ignoreCase=*/true);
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
