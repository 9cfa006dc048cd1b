#include "engine/text/Localization.h"

#include "engine/canvas/ReadingDirection.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Strings.h"
#include "engine/data/Utf.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/text/Plurals.h"
#include "engine/text/Shaping.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <ranges>
#include <set>
#include <vector>

namespace Corvel {

namespace {

using StringTable = std::map<std::string, std::string, std::less<>>;

constexpr std::string_view PlaceholderStart = "{[";
constexpr std::string_view PlaceholderEnd = "]}";
/// The right-to-left mark. Opening a translation, it makes the sentence read from the right even when it starts with
/// a name or a number in Latin letters.
constexpr std::string_view RightToLeftMark = "\u200F";

struct Language {
    std::string Name;
    /// The first names the folder of its table.
    std::vector<std::string> Codes;
    bool IsRightToLeft = false;
    CORVEL_FIELDS(Name, Codes, IsRightToLeft)

    std::optional<StringTable> table;
};

struct Languages {
    /// English comes first.
    std::vector<Language> all = JsonSerializer::LoadAsset<std::vector<Language>>("text/languages.json");
    Language* current = &all.front();
    std::vector<const ILocalizationParameters*> sources;
    /// Of each term asked about, its texts in every language.
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> textsEverywhere;
};

Languages& State() {
    return Engine::UntilShutdown<Languages>();
}

bool IsEnglish(const Language& language) {
    return &language == &State().all.front();
}

/// A damaged table of English, which stands in for every other, leaves terms to show as they are: the game cannot
/// go on without it. Any other language shows English where its own is damaged.
void ReportDamagedTable(const Language& language, const std::filesystem::path& file, std::string_view why) {
    const std::string name = Paths::ShippedName(file).value_or(file.string());
    if (IsEnglish(language)) {
        Log::Error(fmt::format("Cannot read the string table {}: {}", name, why));
        Application::EndForDamagedInstall(name);
    } else {
        Log::Warning(fmt::format("Cannot read the string table {}, so its texts are shown in English: {}", name, why));
    }
}

void MergeFile(Language& language, const std::filesystem::path& file) {
    StringTable& table = *language.table;
    try {
        for (const auto& [term, text] : JsonSerializer::Deserialize<StringTable>(Files::Read(file))) {
            if (table.emplace(term, text).first->second != text) {
                Log::Error(fmt::format("{} gives the term \"{}\" a second, different text", file.string(), term));
            }
        }
    } catch (const std::runtime_error& failure) {
        ReportDamagedTable(language, file, failure.what());
    }
}

std::set<std::string> TableFiles(const Language& language) {
    std::set<std::string> names;
    for (const auto& file : Files::List(Paths::Asset("text") / language.Codes.front(), ".json")) {
        names.insert(file.filename().string());
    }
    return names;
}

/// The tables that some language has and this one lacks, since every language ships the same files.
void ReportMissingTables(const Language& language, const std::set<std::string>& present) {
    std::set<std::string> expected;
    if (IsEnglish(language)) {
        for (const Language& other : State().all) {
            expected.merge(TableFiles(other));
        }
    } else {
        expected = TableFiles(State().all.front());
    }
    std::vector<std::string> missing;
    std::ranges::set_difference(expected, present, std::back_inserter(missing));
    if (!missing.empty()) {
        const auto file = Paths::Asset("text") / language.Codes.front() / missing.front();
        ReportDamagedTable(language, file,
                           missing.size() == 1
                               ? std::string("it is missing")
                               : fmt::format("it and {} more of its tables are missing", missing.size() - 1));
    }
}

/// The words that the language lists in `whole-words.txt`, one a line, for lines never to part them.
std::vector<std::u16string> WholeWords(const Language& language) {
    std::vector<std::u16string> words;
    const std::string listed =
        Files::ReadIfExists(Paths::Asset("text") / language.Codes.front() / "whole-words.txt").value_or("");
    for (const std::string& line : Strings::SplitNonEmpty(listed, "\n")) {
        const std::string word = Strings::Trim(line);
        if (!word.empty() && !word.starts_with("#")) {
            words.push_back(Utf::ToUtf16(word));
        }
    }
    return words;
}

const std::string* FindIn(Language& language, std::string_view term) {
    if (!language.table) {
        language.table.emplace();
        const std::set<std::string> files = TableFiles(language);
        for (const std::string& file : files) {
            MergeFile(language, Paths::Asset("text") / language.Codes.front() / file);
        }
        // A language that has no tables yet is shown in English, as it is meant to be.
        if (!files.empty() || IsEnglish(language)) {
            ReportMissingTables(language, files);
        }
    }
    const auto found = language.table->find(term);
    return found == language.table->end() ? nullptr : &found->second;
}

const std::string* FindText(std::string_view term) {
    const std::string* text = FindIn(*State().current, term);
    return text ? text : FindIn(State().all.front(), term);
}

/// The language whose texts are shown: English stands in for one that has none yet.
Language& ShownLanguage() {
    Language& current = *State().current;
    FindIn(current, "");
    return current.table->empty() ? State().all.front() : current;
}

Language* FindLanguage(std::string_view name) {
    const auto found = std::ranges::find(State().all, Strings::Trim(name.substr(0, name.find('('))), &Language::Name);
    return found == State().all.end() ? nullptr : &*found;
}

std::string_view WithoutRightToLeftMark(std::string_view text) {
    return text.starts_with(RightToLeftMark) ? text.substr(RightToLeftMark.size()) : text;
}

/// The text of `term` in the table `file` of the language, if the table can be read and holds it. Damaged tables are
/// reported when their language is shown.
std::optional<std::string> TextInTable(const Language& language, const std::string& file, std::string_view term) {
    const auto text = Files::ReadIfExists(Paths::Asset("text") / language.Codes.front() / file);
    if (!text) {
        return std::nullopt;
    }
    try {
        const auto table = JsonSerializer::Deserialize<StringTable>(*text);
        const auto found = table.find(term);
        return found == table.end() ? std::nullopt : std::optional(std::string(WithoutRightToLeftMark(found->second)));
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

/// Reads only the one table in each language, where loading every language whole would hold all of them.
std::set<std::string, std::less<>> TextsInEveryLanguage(std::string_view term) {
    std::set<std::string, std::less<>> texts;
    const Language& english = State().all.front();
    for (const std::string& file : TableFiles(english)) {
        if (auto text = TextInTable(english, file, term)) {
            texts.insert(std::move(*text));
            for (const Language& language : State().all | std::views::drop(1)) {
                if (auto translated = TextInTable(language, file, term)) {
                    texts.insert(std::move(*translated));
                }
            }
            break;
        }
    }
    return texts;
}

std::optional<std::string> ValueOf(std::string_view name, Localization::Parameters parameters) {
    for (const auto& [parameter, value] : parameters) {
        if (parameter == name) {
            return std::string(value);
        }
    }
    for (const ILocalizationParameters* source : State().sources) {
        if (auto value = source->GetParameterValue(name)) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

std::string Localization::Translate(std::string_view term, Parameters parameters) {
    if (auto text = TryTranslate(term, parameters)) {
        return std::move(*text);
    }
    Log::Error(fmt::format("No text for the term \"{}\"", term));
    return std::string(term);
}

std::string Localization::TranslateCount(std::string_view term, int count, Parameters parameters) {
    return Translate(CountedTerm(term, count), parameters);
}

std::string Localization::CountedTerm(std::string_view term, int count) {
    Language& language = ShownLanguage();
    // A form for one exact count words what a number would not, in a language whose categories cannot tell it apart:
    // "Come back the next day" in Japanese, which has a single form, or in Russian, whose "one" also holds 21.
    const std::string exact = std::string(term).append("/=").append(std::to_string(count));
    if (FindIn(language, exact)) {
        return exact;
    }
    const std::string category = Plurals::CategoryOf(language.Codes.front(), count);
    if (category != Plurals::Other) {
        std::string form = std::string(term).append("/").append(category);
        if (FindIn(language, form)) {
            return form;
        }
    }
    return std::string(term);
}

std::optional<std::string> Localization::TryTranslate(std::string_view term, Parameters parameters) {
    Language& current = *State().current;
    if (const std::string* text = current.IsRightToLeft ? FindIn(current, term) : nullptr) {
        std::string filled = Fill(*text, parameters);
        return filled.empty() || filled.starts_with(RightToLeftMark) ? filled : std::string(RightToLeftMark) + filled;
    }
    const std::string* text = FindText(term);
    return text ? std::optional(Fill(*text, parameters)) : std::nullopt;
}

std::optional<std::string> Localization::TryTranslateInEnglish(std::string_view term) {
    const std::string* text = FindIn(State().all.front(), term);
    return text ? std::optional(Fill(*text)) : std::nullopt;
}

std::string Localization::TranslateOr(std::string_view term, std::string_view fallback) {
    const std::optional<std::string> text = TryTranslate(term);
    return text && !Strings::IsBlank(*text) ? *text : std::string(fallback);
}

std::string Localization::Fill(std::string text, Parameters parameters) {
    size_t start = text.find(PlaceholderStart);
    for (size_t end = 0; (end = text.find(PlaceholderEnd, start)) != std::string::npos;) {
        const size_t nameStart = start + PlaceholderStart.size();
        size_t length = end + PlaceholderEnd.size() - start;
        if (const auto value = ValueOf(std::string_view(text).substr(nameStart, end - nameStart), parameters)) {
            text.replace(start, length, *value);
            length = value->size();
        }
        start = text.find(PlaceholderStart, start + length);
    }
    return text;
}

bool Localization::HasTerm(std::string_view term) {
    return FindText(term) != nullptr;
}

bool Localization::IsTextOfTermInSomeLanguage(std::string_view term, std::string_view text) {
    auto& known = State().textsEverywhere;
    auto found = known.find(term);
    if (found == known.end()) {
        found = known.emplace(std::string(term), TextsInEveryLanguage(term)).first;
    }
    return found->second.contains(WithoutRightToLeftMark(text));
}

bool Localization::HasLanguage(std::string_view language) {
    return FindLanguage(language) != nullptr;
}

std::optional<std::string> Localization::LanguageFromCode(std::string_view code) {
    for (const Language& language : State().all) {
        if (std::ranges::find(language.Codes, code) != language.Codes.end()) {
            return language.Name;
        }
    }
    return std::nullopt;
}

const std::string& Localization::CurrentLanguage() {
    return State().current->Name;
}

const std::string& Localization::CurrentLanguageCode() {
    return State().current->Codes.front();
}

std::string Localization::ToUpper(std::string_view text) {
    return Strings::ToUpper(text, CurrentLanguageCode());
}

std::string Localization::ToLower(std::string_view text) {
    return Strings::ToLower(text, CurrentLanguageCode());
}

std::string Localization::Exclaimed(std::string_view text) {
    const std::string& code = CurrentLanguageCode();
    if (code == "fr") {
        // French sets the mark off by a space that never ends a line.
        return std::string(text) + "\u00A0!";
    }
    if (code == "es" || code.starts_with("es-")) {
        return "\u00A1" + std::string(text) + "!";
    }
    if (code == "zh" || code == "ja") {
        return std::string(text) + "\uFF01";
    }
    return std::string(text) + "!";
}

std::string Localization::JoinedWords(std::string_view first, std::string_view second) {
    const std::string& code = CurrentLanguageCode();
    const bool writesWithoutSpaces = code == "zh" || code == "ja" || code == "th";
    return fmt::format("{}{}{}", first, writesWithoutSpaces ? "" : " ", second);
}

std::string Localization::Capitalize(std::string_view text, bool eachWord) {
    return Strings::Capitalize(text, CurrentLanguageCode(), eachWord);
}

void Localization::SetCurrentLanguage(std::string_view language) {
    Language* found = FindLanguage(language);
    if (found && std::exchange(State().current, found) != found) {
        ReadingDirection::SetRightToLeft(found->IsRightToLeft);
        HoldWordsWhole(WholeWords(*found));
        Changed().Raise();
    }
}

bool Localization::IsRightToLeft() {
    return State().current->IsRightToLeft;
}

bool Localization::AddParameterSource(const ILocalizationParameters& source) {
    auto& sources = State().sources;
    if (std::ranges::find(sources, &source) != sources.end()) {
        return false;
    }
    sources.push_back(&source);
    return true;
}

void Localization::RemoveParameterSource(const ILocalizationParameters& source) {
    std::erase(State().sources, &source);
}

Event<>& Localization::Changed() {
    static Event<> changed;
    return changed;
}

} // namespace Corvel
