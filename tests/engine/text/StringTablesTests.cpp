#include "engine/data/Fields.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Numbers.h"
#include "engine/data/Regex.h"
#include "engine/data/Strings.h"
#include "engine/data/Utf.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/text/Plurals.h"
#include "engine/text/Shaping.h"
#include "support/VisualOrder.h"

#include <gmock/gmock.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

// Every language that has texts has all of them: each term of English, with its placeholders and tags, the plural
// forms that its grammar needs, and in its own words. A language without a folder shows English, and is listed.
namespace Corvel {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct LanguageEntry {
    std::string Name;
    std::vector<std::string> Codes;
    bool IsRightToLeft = false;
    CORVEL_FIELDS(Name, Codes, IsRightToLeft)
};

/// What may read as in English: every language's list and the language's own, beside its texts.
struct SameAsEnglish {
    /// Terms whose text is a name or a mark: heroes, skins, "OK".
    std::vector<std::string> Terms;
    /// Words that are the same in every language.
    std::vector<std::string> Words;
    CORVEL_FIELDS(Terms, Words)
};

constexpr std::string_view PluralCategories[]{"zero", "one", "two", "few", "many"};
constexpr std::string_view OwnExceptions = "same-as-english.txt";

std::filesystem::path FolderOf(std::string_view code) {
    return Paths::Asset("text") / std::string(code);
}

Table Load(std::string_view code) {
    Table table;
    for (const auto& file : Files::List(FolderOf(code), ".json")) {
        for (auto& [term, text] : JsonSerializer::Deserialize<Table>(Files::Read(file))) {
            table.emplace(term, std::move(text));
        }
    }
    return table;
}

std::vector<LanguageEntry> Languages() {
    return JsonSerializer::LoadAsset<std::vector<LanguageEntry>>("text/languages.json");
}

/// The forms that a language may ask of a name that code puts into its sentence: "{[DAY_OF_WEEK_PARAMETER/genitive]}"
/// is the day's name in the genitive, which "WeeklyMissions/thursday_full/genitive" gives; "adjective" is the word
/// made of the name that stands before a noun, as Hungarian's "hétfői küldetések".
constexpr std::string_view Cases[]{"genitive",     "accusative", "dative",   "locative",
                                   "instrumental", "partitive",  "adjective"};

/// Placeholders, tags and sprite tags, sorted: what must survive a translation. A placeholder's case is the language's.
std::multiset<std::string> Tokens(const std::string& text) {
    static const std::regex token(R"(\{\[[^\]]+\]\}|\{[A-Za-z0-9_]+\}|<[^<>]+>)");
    static const std::regex inCase(R"(^\{\[([^\]/]+)/[a-z]+\]\}$)");
    std::multiset<std::string> tokens;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), token); match != std::sregex_iterator(); ++match) {
        tokens.insert(std::regex_replace(match->str(), inCase, "{[$1]}"));
    }
    return tokens;
}

/// A term's form in a case, split from the term: "WeeklyMissions/thursday_full/genitive".
std::optional<std::pair<std::string, std::string>> CaseForm(std::string_view term) {
    const std::size_t slash = term.rfind('/');
    if (slash == std::string_view::npos || std::ranges::find(Cases, term.substr(slash + 1)) == std::end(Cases)) {
        return std::nullopt;
    }
    return std::pair(std::string(term.substr(0, slash)), std::string(term.substr(slash + 1)));
}

/// The cases that a text asks of its placeholders: "genitive" in "{[DAY_OF_WEEK_PARAMETER/genitive]}".
std::set<std::string> CasesAskedIn(const std::string& text) {
    static const std::regex inCase(R"(\{\[[^\]/]+/([a-z]+)\]\})");
    std::set<std::string> cases;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), inCase); match != std::sregex_iterator();
         ++match) {
        cases.insert((*match)[1].str());
    }
    return cases;
}

bool HasLetters(std::string_view text) {
    const std::string plain = std::regex_replace(std::string(text), std::regex(R"(\{\[[^\]]+\]\}|<[^<>]+>)"), "");
    int letters = 0;
    for (std::size_t position = 0; position < plain.size();) {
        letters += u_isalpha(static_cast<UChar32>(Utf::Next(plain, position))) ? 1 : 0;
    }
    return letters > 1;
}

/// "=1": the form of one exact count, which a language may add to any counted term.
bool IsExactCount(std::string_view form) {
    return form.size() > 1 && form.front() == '=' &&
           std::ranges::all_of(form.substr(1), [](char each) { return each >= '0' && each <= '9'; });
}

/// A form split from its base term: "Full_days/one" gives ("Full_days", "one").
std::optional<std::pair<std::string, std::string>> PluralForm(std::string_view term) {
    const std::size_t slash = term.rfind('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view category = term.substr(slash + 1);
    if (!IsExactCount(category) && std::ranges::find(PluralCategories, category) == std::end(PluralCategories)) {
        return std::nullopt;
    }
    return std::pair(std::string(term.substr(0, slash)), std::string(category));
}

/// Whether a category takes a single number, so that its form may spell the number out.
bool IsSingleNumber(std::string_view code, std::string_view category) {
    int counts = 0;
    for (int count = 0; count <= Plurals::CountedRange && counts < 2; ++count) {
        counts += Plurals::CategoryOf(code, count) == category ? 1 : 0;
    }
    return counts == 1;
}

class StringTables : public testing::Test {
protected:
    const Table english = Load("en");
    const SameAsEnglish same = JsonSerializer::LoadAsset<SameAsEnglish>("text/same-as-english.json");

    /// The terms that take a count: English has a "one" form of them.
    std::set<std::string> CountedTerms() const {
        std::set<std::string> terms;
        for (const auto& [term, text] : english) {
            if (const auto form = PluralForm(term); form && english.contains(form->first)) {
                terms.insert(form->first);
            }
        }
        return terms;
    }

    bool MayReadAsEnglish(std::string_view term, const std::string& text, const std::set<std::string>& own) const {
        if (!HasLetters(text) || own.contains(std::string(term)) ||
            std::ranges::find(same.Terms, term) != same.Terms.end()) {
            return true;
        }
        // A no-break space parts words as a space does.
        const std::string words = std::regex_replace(Strings::Replace(text, "\u00A0", " "),
                                                     std::regex(R"(\{\[[^\]]+\]\}|\{[A-Za-z0-9_]+\}|<[^<>]+>)"), " ");
        return std::ranges::all_of(Strings::SplitNonEmpty(words, " "), [&](const std::string& word) {
            return !HasLetters(word) || std::ranges::find(same.Words, word) != same.Words.end();
        });
    }

    void CheckLanguage(const LanguageEntry& language, const Table& table) const;
};

void StringTables::CheckLanguage(const LanguageEntry& language, const Table& table) const {
    const std::string& code = language.Codes.front();
    const std::set<std::string> counted = CountedTerms();
    const std::vector<std::string> categories = Plurals::CategoriesOf(code);
    std::set<std::string> own;
    if (const auto listed = Files::ReadIfExists(FolderOf(code) / OwnExceptions)) {
        for (const std::string& line : Strings::SplitNonEmpty(*listed, "\n")) {
            own.insert(std::string(Strings::Trim(line)));
        }
    }

    for (const auto& [term, text] : english) {
        const auto form = PluralForm(term);
        if (form && counted.contains(form->first)) {
            continue;
        }
        const auto found = table.find(term);
        if (found == table.end()) {
            ADD_FAILURE() << language.Name << " has no text for \"" << term << "\"";
            continue;
        }
        EXPECT_EQ(Tokens(found->second), Tokens(text))
            << language.Name << " changes the placeholders or tags of \"" << term << "\": " << found->second;
        EXPECT_TRUE(found->second != text || MayReadAsEnglish(term, text, own))
            << language.Name << " leaves \"" << term << "\" in English: " << text;
    }
    for (const std::string& term : counted) {
        for (const std::string& category : categories) {
            if (category == Plurals::Other) {
                continue;
            }
            const auto found = table.find(term + "/" + category);
            if (found == table.end()) {
                ADD_FAILURE() << language.Name << " needs the \"" << category << "\" form of \"" << term << "\"";
                continue;
            }
            const auto tokens = Tokens(found->second);
            const auto expected = Tokens(english.at(term));
            EXPECT_TRUE(tokens == expected ||
                        (IsSingleNumber(code, category) && std::ranges::includes(expected, tokens)))
                << language.Name << " changes the placeholders of \"" << term << "/" << category
                << "\": " << found->second;
        }
    }
    for (const auto& [term, text] : table) {
        const auto form = PluralForm(term);
        if (form && counted.contains(form->first) && IsExactCount(form->second)) {
            EXPECT_TRUE(std::ranges::includes(Tokens(english.at(form->first)), Tokens(text)))
                << language.Name << " changes the placeholders of \"" << term << "\": " << text;
        } else if (form && counted.contains(form->first)) {
            EXPECT_TRUE(std::ranges::find(categories, form->second) != categories.end())
                << language.Name << " has no plural category \"" << form->second << "\", which \"" << term
                << "\" is for";
        } else if (const auto inCase = CaseForm(term); inCase && english.contains(inCase->first)) {
            EXPECT_EQ(Tokens(text), Tokens(english.at(inCase->first)))
                << language.Name << " changes the placeholders of \"" << term << "\": " << text;
        } else {
            EXPECT_TRUE(english.contains(term)) << language.Name << " has \"" << term << "\", which English has not";
        }
        for (const std::string& asked : CasesAskedIn(text)) {
            EXPECT_TRUE(std::ranges::find(Cases, asked) != std::end(Cases))
                << language.Name << " asks for the case \"" << asked << "\", which no name has, in \"" << term << "\"";
        }
    }
}

TEST_F(StringTables, EveryWrittenLanguageHasEveryTermInItsOwnWords) {
    ASSERT_FALSE(english.empty());
    std::vector<std::string> unwritten;
    for (const LanguageEntry& language : Languages()) {
        if (language.Name == "English") {
            continue;
        }
        const Table table = Load(language.Codes.front());
        if (table.empty()) {
            unwritten.push_back(language.Name);
            continue;
        }
        SCOPED_TRACE(language.Name);
        CheckLanguage(language, table);
    }
    if (!unwritten.empty()) {
        std::cout << "Shown in English: " << Strings::Join(unwritten, ", ") << "\n";
    }
}

TEST_F(StringTables, NoLanguageWritesATermTwiceOverInTwoWays) {
    // A reader keeps one of two texts of a term and drops the other without a word: a merge that adds a term on both
    // sides leaves one that nobody meant. Across files only texts that differ are a fault.
    static const std::regex termLine(R"re(^\s*"((?:[^"\\]|\\.)*)"\s*:)re");
    for (const LanguageEntry& language : Languages()) {
        const std::filesystem::path folder = FolderOf(language.Codes.front());
        Table seen;
        for (const auto& file : Files::List(folder, ".json")) {
            const std::string content = Files::Read(file);
            std::set<std::string> inFile;
            std::istringstream lines(content);
            for (std::string line; std::getline(lines, line);) {
                std::smatch found;
                if (std::regex_search(line, found, termLine)) {
                    EXPECT_TRUE(inFile.insert(found[1].str()).second)
                        << folder.filename() << "/" << file.filename() << " writes \"" << found[1] << "\" twice";
                }
            }
            for (auto& [term, text] : JsonSerializer::Deserialize<Table>(content)) {
                const auto [place, isNew] = seen.emplace(term, text);
                EXPECT_TRUE(isNew || place->second == text) << folder.filename() << ": \"" << term << "\" reads \""
                                                            << place->second << "\" and \"" << text << "\"";
            }
        }
    }
}

TEST_F(StringTables, HebrewAbbreviatesWithItsOwnGeresh) {
    // A Latin apostrophe after a Hebrew letter ("ש'") is a mark of neither direction, which bidi may move, and reads as
    // a typewriter's stand-in: an abbreviation ends in the geresh "׳", an acronym has the gershayim "״".
    const auto isHebrewLetter = [](char32_t point) { return point >= U'\u05D0' && point <= U'\u05EA'; };
    for (const auto& [term, text] : Load("he")) {
        const std::u32string points = Utf::ToCodePoints(text);
        for (std::size_t at = 1; at < points.size(); ++at) {
            EXPECT_FALSE(isHebrewLetter(points[at - 1]) && (points[at] == U'\'' || points[at] == U'"'))
                << "Hebrew \"" << term << "\" reads \"" << text << "\"";
        }
    }
}

TEST_F(StringTables, FrenchSetsItsHighMarksOffBySpacesThatNeverEndALine) {
    // French writes a space before "!", "?", ":", ";" and "»", and after "«": a space that may end a line would leave
    // the mark alone at the start of the next, so it is a no-break space, which the main font has. A colon in a time
    // or an address, and a mark after another, stand as they are.
    constexpr std::u32string_view High = U"!?:;\u00BB";
    for (const auto& [term, text] : Load("fr")) {
        const std::u32string points = Utf::ToCodePoints(text);
        for (std::size_t at = 1; at < points.size(); ++at) {
            const char32_t before = points[at - 1];
            const bool isHigh = High.find(points[at]) != std::u32string_view::npos;
            const bool isSetOff =
                before == U'\u00A0' || High.find(before) != std::u32string_view::npos ||
                (points[at] == U':' && (std::isdigit(static_cast<int>(before)) != 0 || before == U'}'));
            EXPECT_FALSE(isHigh && !isSetOff) << "French \"" << term << "\" reads \"" << text << "\"";
            EXPECT_FALSE(before == U'\u00AB' && points[at] != U'\u00A0')
                << "French \"" << term << "\" reads \"" << text << "\"";
        }
    }
}

TEST_F(StringTables, TheUnitsOfADurationStandAlikeByTheirNumbers) {
    // "1 min 5s" mixed two ways of writing a unit after its number: each language keeps one, with a space or without.
    constexpr std::string_view units[]{"Abbreviation_days", "Abbreviation_hours", "Abbreviation_minutes",
                                       "Abbreviation_seconds"};
    for (const LanguageEntry& language : Languages()) {
        const Table table = Load(language.Codes.front());
        std::set<bool> spaced;
        for (const std::string_view unit : units) {
            if (const auto found = table.find(unit); found != table.end()) {
                spaced.insert(found->second.starts_with("\u00A0") || found->second.starts_with(" "));
            }
        }
        EXPECT_LE(spaced.size(), 1u) << language.Name << " writes some units of a duration apart from their number";
    }
}

/// The signed numbers of a text, "+12", "-12" or "12+", as they stand in it; a hyphen that joins a word to a number
/// (Hebrew "ב-12") is none.
std::vector<std::string> SignedNumbers(std::string_view text) {
    static const std::regex signed_(R"((^|[\s(])([+-][0-9]+|[0-9]+\+)(?![0-9]))");
    std::vector<std::string> found;
    const std::string copy = Strings::Replace(Strings::Replace(text, "\u200E", ""), "\u200F", "");
    for (auto match = std::sregex_iterator(copy.begin(), copy.end(), signed_); match != std::sregex_iterator();
         ++match) {
        found.push_back((*match)[2].str());
    }
    return found;
}

TEST_F(StringTables, NoRomanNumeralStandsWhereItReadsAsALetter) {
    // Beside the words of these scripts a Latin "I" reads as one of their own letters or marks: an alif, a vav, a
    // danda. Their texts count in digits.
    static const std::regex numeral(R"((^|[^A-Za-z])(I{1,3}|IV|VI{0,3}|IX|X)([^A-Za-z]|$))");
    static const std::regex placeholder(R"(\{\[[^\]]+\]\}|\{[A-Za-z0-9_]+\}|<[^<>]+>)");
    for (const char* code : {"ar", "fa", "ur", "he", "hi", "bn"}) {
        for (const auto& [term, text] : Load(code)) {
            const std::string plain = std::regex_replace(text, placeholder, " ");
            EXPECT_FALSE(std::regex_search(plain, numeral)) << code << " \"" << term << "\" reads \"" << text << "\"";
        }
    }
}

TEST_F(StringTables, ARanksStepKeepsItsNumeralOnTheRanksLine) {
    // "Костенурка" over "III": a line may end inside a rank's name of two words, never between the name and its step.
    constexpr std::string_view Rank = "Rank";
    for (const LanguageEntry& language : Languages()) {
        const Table table = Load(language.Codes.front());
        for (const std::string_view term : {"XPRoadStep1", "XPRoadStep2", "XPRoadStep3", "XPRoadStep"}) {
            const auto found = table.find(term);
            ASSERT_NE(found, table.end()) << language.Name << " lacks " << term;
            const std::string text =
                Strings::Replace(Strings::Replace(found->second, "{[RANK]}", Rank), "{[STEP]}", "4");
            const std::u16string units = Utf::ToUtf16(text);
            const std::vector<bool> breaks = FindLineBreaks(units);
            const std::size_t rank = units.find(Utf::ToUtf16(Rank));
            ASSERT_NE(rank, std::u16string::npos) << language.Name << " " << term << " reads \"" << text << "\"";
            for (std::size_t unit = 1; unit < units.size(); ++unit) {
                const bool insideRank = unit > rank && unit < rank + Rank.size();
                EXPECT_FALSE(breaks[unit] && !insideRank)
                    << language.Name << " " << term << " may end a line before \""
                    << Utf::FromUtf16(std::u16string_view(units).substr(unit)) << "\" in \"" << text << "\"";
            }
        }
    }
}

TEST_F(StringTables, ATextThatNamesAControlNamesItAsTheControlReads) {
    // "Back to my server is under Server in the settings": the player looks for those words on the control itself,
    // and a control's label shortened to fit leaves its old words in the texts that name it.
    const std::pair<std::string_view, std::vector<std::string_view>> naming[]{
        {"Server/AwayWayBack", {"Server/Default", "Settings/Server"}},
        {"Server/Hint", {"Settings/Server"}},
        {"SignIn/NoServer", {"Settings/Server"}},
        {"Multiplayer/fl_invite_offline", {"Settings/Server"}},
    };
    for (const LanguageEntry& language : Languages()) {
        const Table table = Load(language.Codes.front());
        for (const auto& [term, controls] : naming) {
            const auto text = table.find(term);
            ASSERT_NE(text, table.end()) << language.Name << " lacks " << term;
            for (const std::string_view control : controls) {
                const auto label = table.find(control);
                ASSERT_NE(label, table.end()) << language.Name << " lacks " << control;
                EXPECT_THAT(text->second, testing::HasSubstr(label->second))
                    << language.Name << " " << term << " names " << control;
            }
        }
    }
}

TEST_F(StringTables, ASignBesideANumberKeepsItsSideInLanguagesThatReadFromTheRight) {
    // "+{[COINS]}" must read "+12" whatever the words around it: a sign that would change sides needs a mark.
    static const std::regex placeholder(R"(\{\[[^\]]+\]\})");
    for (const LanguageEntry& language : Languages()) {
        if (!language.IsRightToLeft) {
            continue;
        }
        for (const auto& [term, text] : Load(language.Codes.front())) {
            const std::string filled = std::regex_replace(text, placeholder, "12");
            const std::string shown = VisualOrder(filled, /*interfaceReadsFromTheRight=*/true);
            for (const std::string& number : SignedNumbers(filled)) {
                EXPECT_NE(shown.find(number), std::string::npos)
                    << language.Name << " shows \"" << number << "\" of \"" << term << "\" the wrong way round";
            }
        }
    }
}

/// A rule of a glossary that a word can show: a pattern that no text of its language matches, but in the uses that
/// it allows. A glossary keeps them in a block fenced as "never": a line is a pattern, "but PATTERN" after it allows
/// the uses that match, "e.g. TEXT" is a text that it must catch, and "#" lines say why, for whoever meets the fault,
/// of the patterns that follow them.
struct WordRule {
    std::string Why;
    std::string Source;
    Regex Pattern;
    std::vector<Regex> Allowed;
    std::vector<std::string> Examples;
};

std::vector<WordRule> WordRules(std::string_view glossary) {
    std::vector<WordRule> rules;
    bool inBlock = false;
    bool saysWhy = false;
    std::string why;
    for (const std::string& each : Strings::Split(glossary, "\n")) {
        const std::string line = Strings::Trim(each);
        if (line.starts_with("```")) {
            inBlock = !inBlock && line == "```never";
            continue;
        }
        if (!inBlock || line.empty()) {
            continue;
        }
        const bool wasSayingWhy = std::exchange(saysWhy, line.starts_with("#"));
        if (saysWhy) {
            why = (wasSayingWhy ? why + " " : "") + Strings::Trim(line.substr(1));
        } else if (line.starts_with("but ") || line.starts_with("e.g. ")) {
            if (rules.empty()) {
                throw FormatError("\"" + line + "\" follows no pattern");
            }
            if (line.starts_with("but ")) {
                rules.back().Allowed.emplace_back(Strings::Trim(line.substr(4)));
            } else {
                rules.back().Examples.push_back(Strings::Trim(line.substr(5)));
            }
        } else {
            rules.push_back({why, line, Regex(line), {}, {}});
        }
    }
    return rules;
}

/// What the rule finds in a text, once the uses that it allows are taken out.
std::vector<std::string> Breaches(const WordRule& rule, std::string text) {
    for (const Regex& allowed : rule.Allowed) {
        text = allowed.Replace(text, " ");
    }
    std::vector<std::string> found;
    for (const RegexMatch& match : rule.Pattern.Matches(text)) {
        found.push_back(match.Value());
    }
    return found;
}

TEST(GlossaryRules, FindTheWordsThatTheyRuleOutAndPassTheUsesThatTheyAllow) {
    const std::vector<WordRule> rules = WordRules(R"(
A rule in the prose, (?i)\bfriend\b, is no pattern.
```never
# Not "your friend": it reads as a partner.
(?i)\byour\s+friend\b
e.g. Ask your friend to start the server.
# Not the singular "друг":
# each other stays.
(?<!\p{L})друг(а|у|ом)?(?!\p{L})
but друг\s+(с\s+|против\s+)?друг\p{L}*
e.g. Спроси у друга
(?<!\p{L})подруг\p{L}*
```
)");
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].Why, "Not \"your friend\": it reads as a partner.");
    EXPECT_EQ(rules[0].Examples, std::vector<std::string>{"Ask your friend to start the server."});
    EXPECT_EQ(rules[1].Allowed.size(), 1u);
    EXPECT_EQ(rules[2].Why, "Not the singular \"друг\": each other stays.");
    EXPECT_TRUE(rules[2].Allowed.empty());

    const std::tuple<const WordRule&, std::string, std::vector<std::string>> cases[]{
        {rules[0], "Ask Your friend again", {"Your friend"}},
        {rules[0], "Ask your friends", {}},
        {rules[0], "{0} is a friend of yours", {}},
        {rules[1], "Уточни у друга, запущен ли сервер", {"друга"}},
        {rules[1], "Играйте друг против друга", {}},
        {rules[1], "Сыграй с другом, друг друга не ждите", {"другом"}},
        {rules[1], "Пригласи других и подруг", {}},
        {rules[2], "Пригласи других и подруг", {"подруг"}},
    };
    for (const auto& [rule, text, found] : cases) {
        EXPECT_EQ(Breaches(rule, text), found) << text;
    }
    EXPECT_THROW(WordRules("```never\nbut alone\n```"), FormatError);
    EXPECT_THROW(WordRules("```never\ne.g. alone\n```"), FormatError);
    EXPECT_THROW(WordRules("```never\n(unclosed\n```"), FormatError);
}

TEST_F(StringTables, NoTextUsesAWordThatItsGlossaryRulesOut) {
    // A glossary says in words what its language never writes; the forms that a word can show are checked here, so
    // that a text written later cannot bring them back.
    for (const LanguageEntry& language : Languages()) {
        const std::string& code = language.Codes.front();
        const auto glossary = Files::ReadIfExists(FolderOf(code) / "GLOSSARY.md");
        if (!glossary) {
            continue;
        }
        const std::vector<WordRule> rules = WordRules(*glossary);
        for (const auto& [term, text] : Load(code)) {
            for (const WordRule& rule : rules) {
                for (const std::string& found : Breaches(rule, text)) {
                    ADD_FAILURE() << code << " \"" << term << "\" has \"" << found << "\" (" << rule.Why
                                  << "): " << text;
                }
            }
        }
    }
}

TEST_F(StringTables, EveryGlossaryRuleCatchesTheTextsThatItGivesAsExamples) {
    // A pattern with a slip in it matches nothing and passes every text: each rule keeps beside it a text that it must
    // catch, one of the faults that it was written against.
    for (const LanguageEntry& language : Languages()) {
        const std::string& code = language.Codes.front();
        const auto glossary = Files::ReadIfExists(FolderOf(code) / "GLOSSARY.md");
        if (!glossary) {
            continue;
        }
        for (const WordRule& rule : WordRules(*glossary)) {
            EXPECT_FALSE(rule.Examples.empty()) << code << " " << rule.Source << " gives no text that it catches";
            for (const std::string& example : rule.Examples) {
                EXPECT_FALSE(Breaches(rule, example).empty())
                    << code << " " << rule.Source << " does not catch its example: " << example;
            }
        }
    }
}

TEST(Plurals, FollowTheLanguagesOwnRules) {
    using testing::ElementsAre;
    EXPECT_THAT(Plurals::CategoriesOf("en"), ElementsAre("one", "other"));
    EXPECT_THAT(Plurals::CategoriesOf("ja"), ElementsAre("other"));
    EXPECT_THAT(Plurals::CategoriesOf("ru"), ElementsAre("one", "few", "many", "other"));
    EXPECT_THAT(Plurals::CategoriesOf("ar"), ElementsAre("zero", "one", "two", "few", "many", "other"));
    EXPECT_THAT(Plurals::CategoriesOf("pt-BR"), ElementsAre("one", "other"));

    const std::tuple<std::string_view, int, std::string_view> cases[]{
        {"ru", 1, "one"},  {"ru", 21, "one"},  {"ru", 3, "few"},     {"ru", 11, "many"}, {"ru", 25, "many"},
        {"pl", 22, "few"}, {"pl", 12, "many"}, {"cs", 4, "few"},     {"ar", 0, "zero"},  {"ar", 2, "two"},
        {"ar", 7, "few"},  {"ar", 11, "many"}, {"ar", 100, "other"}, {"fr", 0, "one"},   {"en", 0, "other"},
    };
    for (const auto& [language, count, category] : cases) {
        EXPECT_EQ(Plurals::CategoryOf(language, count), category) << language << " " << count;
    }
}

} // namespace
} // namespace Corvel
