/*
 * Covers how a language is chosen, which fonts draw it, and how its texts are found, filled in and
 * put in the plural. The fixture fixes the desktop's locale before a test launches anything and
 * clears it at the end. Most tests call Launch, switch the language and await the switch, because
 * Localization and Font::Default are shared state that the switch changes. LettersOf collects,
 * with ICU and the game's own texts, the letters that a language has to be able to draw.
 */
#include "appservices/AppServicesTest.h"
#include "appservices/localization/LanguageManager.h"
#include "appservices/localization/LocalizationParametersController.h"
#include "engine/data/Enum.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Utf.h"
#include "engine/platform/Files.h"
#include "engine/platform/Locale.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Application.h"
#include "engine/text/Font.h"

#include <unicode/uchar.h>
#include <unicode/ulocdata.h>
#include <unicode/uscript.h>
#include <unicode/uset.h>

#include <map>
#include <set>
#include <tuple>

namespace Corvel {
namespace {

bool IsMark(char32_t character) {
    return (U_GET_GC_MASK(static_cast<UChar32>(character)) & U_GC_M_MASK) != 0;
}

bool IsLetterOrMark(char32_t character) {
    // u_isalpha accepts only the letter categories, so the vowel signs above Thai consonants, for
    // example, would be lost without the test for marks.
    return u_isalpha(static_cast<UChar32>(character)) || IsMark(character);
}

UScriptCode ScriptOf(char32_t character) {
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(static_cast<UChar32>(character), &status);
}

/// The letters that the language's readers learn, in both cases, with those of their scripts that its texts use.
std::set<char32_t> LettersOf(const std::string& code) {
    std::set<char32_t> letters;
    const auto add = [&](UChar32 character) {
        // Title case differs from upper case for digraphs such as "dž", which gives "DŽ" and "Dž".
        // A character without case maps to itself, and the set drops the repeats.
        for (const UChar32 each : {character, u_toupper(character), u_tolower(character), u_totitle(character)}) {
            letters.insert(static_cast<char32_t>(each));
        }
    };
    std::string locale = code;
    // ICU writes its locale names with underscores: "pt-BR" becomes "pt_BR".
    std::ranges::replace(locale, '-', '_');
    UErrorCode status = U_ZERO_ERROR;
    ULocaleData* data = ulocdata_open(locale.c_str(), &status);
    USet* alphabet = ulocdata_getExemplarSet(data, nullptr, 0, ULOCDATA_ES_STANDARD, &status);
    // ICU calls do nothing once the status holds an error, so one check covers both calls above.
    EXPECT_TRUE(U_SUCCESS(status)) << code << " has no alphabet in ICU";
    std::u16string item(64, u'\0');
    for (int32_t index = 0; alphabet && index < uset_getItemCount(alphabet); ++index) {
        UChar32 first = 0;
        UChar32 last = 0;
        // The result is 0 for a range, which is given by `first` and `last`, and otherwise the
        // length of a string written to `item`. Each of the two loops below therefore runs for
        // only one kind of item.
        const int32_t length = uset_getItem(alphabet, index, &first, &last, reinterpret_cast<UChar*>(item.data()),
                                            static_cast<int32_t>(item.size()), &status);
        // A cluster ("ch", "gʻ") adds its letters; the accents of a rare one ("íj́") have no letter of their own.
        for (const char32_t character : Utf::ToCodePoints(Utf::FromUtf16(item.substr(0, std::max(length, 0))))) {
            if (!IsMark(character)) {
                add(static_cast<UChar32>(character));
            }
        }
        for (UChar32 character = first; length == 0 && character <= last; ++character) {
            add(character);
        }
    }
    // ICU made this set because it was given none to fill, so it has to be closed here.
    uset_close(alphabet);
    ulocdata_close(data);

    // Limits what the texts may add to the scripts of the alphabet. A Latin name inside a Russian
    // text adds nothing, while a Japanese text adds each ideograph that it uses.
    std::set<UScriptCode> scripts;
    for (const char32_t letter : letters) {
        scripts.insert(ScriptOf(letter));
    }
    for (const auto& file : Files::List(Paths::Asset("text") / code, ".json")) {
        for (const auto& [term, text] :
             JsonSerializer::Deserialize<std::map<std::string, std::string>>(Files::Read(file))) {
            for (const char32_t character : Utf::ToCodePoints(text)) {
                if (IsLetterOrMark(character) && scripts.contains(ScriptOf(character))) {
                    letters.insert(character);
                }
            }
        }
    }
    return letters;
}

class LanguageTest : public AppServicesTest {
protected:
    // Keeps the locale of the machine that runs the tests from deciding the language.
    LanguageTest() { Locale::Override("en_GB.UTF-8"); }
    ~LanguageTest() override { Locale::Override(""); }

    static LanguageManager& Languages() { return The<LanguageManager>(); }
};

TEST_F(LanguageTest, AChosenLanguageWinsOverTheDesktops) {
    // No language matches this locale, so the launch warns and settles on English.
    Locale::Override("xx_XX");
    Launch();
    EXPECT_TRUE(WasLogged("Language '' was not found in localization data"));
    EXPECT_EQ(Languages().GetCurrentLanguage(), SupportedLanguage::English);

    Locale::Override("nb_NO.UTF-8");
    Launch();
    EXPECT_EQ(Languages().GetCurrentLanguage(), SupportedLanguage::Norwegian);

    // The desktop is still Norwegian at the next launch, so only the stored choice can explain
    // Portuguese there.
    Await(Languages().SetDebugLanguage(SupportedLanguage::BrazilianPortuguese));
    Launch();
    EXPECT_EQ(Localization::CurrentLanguage(), "BrazilianPortuguese");
}

TEST_F(LanguageTest, EveryLanguageIsKnownAndHasEveryText) {
    Launch();
    for (const SupportedLanguage language : Enum::Values<SupportedLanguage>()) {
        Await(Languages().SetLanguage(language));
        EXPECT_EQ(Languages().GetCurrentLanguage(), language);
        EXPECT_FALSE(Localization::Translate("You").empty());
    }
    // Asked once after the loop, this covers the terms looked up during every switch.
    EXPECT_FALSE(WasLogged("No text for the term"));
}

TEST_F(LanguageTest, EveryLanguageHasAllItsLettersInOneFace) {
    // Finds the font that draws the most letters. Marks add nothing to the count, since they
    // follow the font of their letter. The set must not be empty, as the largest entry is read
    // without a check.
    const auto faceOf = [](const std::set<char32_t>& letters) {
        std::map<const Font*, int> counts;
        for (const char32_t letter : letters) {
            counts[&Font::Default().FontFor(letter)] += IsMark(letter) ? 0 : 1;
        }
        return std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; })->first;
    };
    Launch();
    // Filled before the fonts for other players' names arrive, so the second pass compares each
    // language with the face it had on its own.
    std::map<SupportedLanguage, const Font*> faces;
    for (const SupportedLanguage language : Enum::Values<SupportedLanguage>()) {
        Await(Languages().SetLanguage(language));
        faces[language] = faceOf(LettersOf(Localization::CurrentLanguageCode()));
    }
    // The names of other players bring the fonts of their scripts, which have letters of other languages too: the
    // Korean one has Japanese kana and ideographs, in their Korean forms. None may take a language's letters over.
    Languages().WarmUpFonts(FallbackScript::All);
    for (const SupportedLanguage language : Enum::Values<SupportedLanguage>()) {
        Await(Languages().SetLanguage(language));
        const Font& face = *faces[language];
        std::u32string strays;
        for (const char32_t letter : LettersOf(Localization::CurrentLanguageCode())) {
            // A mark is drawn by the font of the letter that it sits on.
            const bool isDrawn =
                IsMark(letter) ? face.HasOwnCharacter(letter) : &Font::Default().FontFor(letter) == &face;
            // Collected rather than reported one by one, so that a failure lists all the letters
            // concerned.
            strays += isDrawn ? U"" : std::u32string(1, letter);
        }
        EXPECT_TRUE(strays.empty()) << Enum::Name(language) << " draws " << Utf::FromCodePoints(strays)
                                    << " in another face than its other letters";
    }
}

TEST_F(LanguageTest, TheDesktopsRegionChoosesARegionalLanguage) {
    // Portuguese and Spanish each have two variants here, which only the region tells apart.
    // Arabic has to stay last, because the check after the loop reads the direction of the last
    // launch.
    const std::pair<const char*, SupportedLanguage> cases[]{
        {"pt_BR.UTF-8", SupportedLanguage::BrazilianPortuguese},
        {"pt_PT.UTF-8", SupportedLanguage::Portuguese},
        {"es_MX.UTF-8", SupportedLanguage::SpanishLatinAmerican},
        {"es_ES.UTF-8", SupportedLanguage::Spanish},
        {"ar_EG.UTF-8", SupportedLanguage::Arabic},
    };
    for (const auto& [locale, language] : cases) {
        Locale::Override(locale);
        Launch();
        EXPECT_EQ(Languages().GetCurrentLanguage(), language) << locale;
    }
    EXPECT_TRUE(Localization::IsRightToLeft());
}

TEST_F(LanguageTest, LeavingALanguageDropsItsFontUnlessNamesNeedIt) {
    Launch();
    Await(Languages().SetLanguage(SupportedLanguage::Thai));
    EXPECT_TRUE(Font::Default().HasCharacter(U'ก'));
    Await(Languages().SetLanguage(SupportedLanguage::Korean));
    // Nothing but the language had asked for the Thai font, so it goes when the language does.
    EXPECT_FALSE(Font::Default().HasCharacter(U'ก'));

    EXPECT_FALSE(Await(Languages().EnsureFontForText("Mika")));
    // True the first time, even though Korean is the shown language: the text now needs the font
    // for its own sake. The second call adds no new need. That need is what keeps the font when
    // the language changes to English.
    EXPECT_TRUE(Await(Languages().EnsureFontForText("민준")));
    EXPECT_FALSE(Await(Languages().EnsureFontForText("민준")));
    Await(Languages().SetLanguage(SupportedLanguage::English));
    EXPECT_TRUE(Font::Default().HasCharacter(U'민'));
}

TEST_F(LanguageTest, ThePrewarmLoadsOneFontASecondAndEndsWithTheManager) {
    Launch();
    Languages().PrewarmFallbackFonts();
    RunSeconds(1.5f);
    // One font arrives at the start and the next after a second, which makes two by 1.5 seconds.
    EXPECT_EQ(Font::Default().Fallbacks().size(), 2u);
    RunSeconds(6.f);
    EXPECT_FALSE(Languages().HasMissingFallbackFont(FallbackScript::All));

    // Replaces the manager. The fonts loaded for the old one are gone, and in 3 seconds its
    // prewarm brings no more.
    Launch();
    RunSeconds(3.f);
    EXPECT_TRUE(Font::Default().Fallbacks().empty());
}

TEST_F(LanguageTest, AMissingFontIsAWarningWhereOthersStandInAndEndsTheGameOnlyWhereItIsTheMainOne) {
    // Built with a font table of its own instead of through Launch, so that the table can name
    // families that are not installed.
    auto& languages = Node::Create("Languages")
                          .Add<LanguageManager>(LanguageFonts{
                              .mainFont = "Dosis",
                              .fallbackFonts = {{SupportedLanguage::Thai, "No Such Family"}},
                              .ownFonts = {{SupportedLanguage::Greek, "No Such Greek"}},
                              .packages = {{"No Such Family", "fonts-none"}, {"No Such Greek", "fonts-greek"}}});
    EXPECT_TRUE(Await(languages.EnsureFontForText("สมชาย")));
    // The font is still missing, so the answer is again true, but the warning below must be logged
    // only once.
    EXPECT_TRUE(Await(languages.EnsureFontForText("สมชาย"))) << "tried again";
    EXPECT_EQ(CountLogged("The font No Such Family is not installed (it comes with the package fonts-none), so any "
                          "font with the letters stands in"),
              1);
    // A language's own font: the main one stands in, and takes the letters that it lacks from others.
    Await(languages.SetLanguage(SupportedLanguage::Greek));
    EXPECT_EQ(Localization::CurrentLanguage(), "Greek");
    EXPECT_EQ(&Font::Default(), Font::Find("Dosis"));
    EXPECT_TRUE(WasLogged("The font No Such Greek is not installed (it comes with the package fonts-greek), so Dosis "
                          "stands in"));
    // Nothing stands in for the main font: the game ends, and the player is told which package to install.
    Node::Create("Without").Add<LanguageManager>(
        LanguageFonts{.mainFont = "No Such Main", .packages = {{"No Such Main", "fonts-main"}}});
    EXPECT_TRUE(TakeError("The font No Such Main is not installed"));
    EXPECT_TRUE(TakeError("The game cannot go on without No Such Main"));
    // For a font, the name of the family takes the place of a file, and the package comes from the
    // table above.
    EXPECT_EQ(Application::DamagedInstallFile(), "No Such Main");
    EXPECT_EQ(Application::DamagedInstallPackage(), "fonts-main");
}

TEST_F(LanguageTest, PlaceholdersTakeTheCallersValuesAndThenTheGlobalOnes) {
    Launch();
    auto& parameters = The<LocalizationParametersController>();
    parameters.SetParameter("DAYS", "1");
    // Setting a parameter again replaces its value.
    parameters.SetParameter("DAYS", "2");
    parameters.SetParameter("NAME", "Odile");
    const std::string text = "{[NAME]}: {[DAYS]}d {[HOURS]}h {[";
    // A placeholder without a value stays as written, and so does an opening that is never closed.
    EXPECT_EQ(Localization::Fill(text), "Odile: 2d {[HOURS]}h {[");
    // Values are put in once and not searched again, so the DAYS placeholder inside the caller's
    // NAME stays, while the one in the text itself becomes 2.
    EXPECT_EQ(Localization::Fill(text, {{"NAME", "{[DAYS]}"}, {"HOURS", ""}}), "{[DAYS]}: 2d h {[");
    parameters.SetEnabled(false);
    EXPECT_EQ(Localization::Fill(text), text);

    // Only Translate falls back to the term's name and reports an error; TryTranslate simply comes
    // back without a text.
    EXPECT_FALSE(Localization::TryTranslate("NoSuchTerm"));
    EXPECT_EQ(Localization::Translate("NoSuchTerm"), "NoSuchTerm");
    EXPECT_TRUE(TakeError("NoSuchTerm"));
}

// A text stored while one language was shown is known for the term's text in any language, with the mark that opens
// a translation read from the right or without it; another text, or the text of another term, is not.
TEST_F(LanguageTest, ATermsTextIsKnownInEveryLanguageWhicheverIsShown) {
    Launch();
    Await(Languages().SetLanguage(SupportedLanguage::German));
    // "Du" is the German text on show, "Toi" belongs to a language that is not. The comparison
    // minds case, so "you" fails, and the name of an unknown term does not count as its text.
    for (const auto& [term, text, known] :
         {std::tuple{"You", "You", true}, std::tuple{"You", "Toi", true}, std::tuple{"You", "\u0623\u0646\u062A", true},
          std::tuple{"You", "\u200F\u0623\u0646\u062A", true}, std::tuple{"You", "Du", true},
          std::tuple{"You", "Odile", false}, std::tuple{"You", "you", false},
          std::tuple{"NoSuchTerm", "NoSuchTerm", false}}) {
        EXPECT_EQ(Localization::IsTextOfTermInSomeLanguage(term, text), known) << term << ": " << text;
    }
    EXPECT_EQ(Localization::CurrentLanguage(), "German") << "the shown language stays";
}

TEST_F(LanguageTest, ACountTakesThePluralFormOfItsLanguage) {
    Launch();
    const auto countries = [](int count) {
        // The count goes in twice: as a number to choose the plural form, and as text to fill the
        // placeholder.
        return Localization::TranslateCount("WeeklyMissions/complete_countries", count,
                                            {{"COMPLETE_COUNTRIES_PARAMETER", std::to_string(count)}});
    };
    EXPECT_EQ(countries(1), "Conquer 1 country");
    EXPECT_EQ(countries(3), "Conquer 3 countries");
    EXPECT_EQ(countries(0), "Conquer 0 countries");
    // This text does not show the count, so it needs no parameter.
    EXPECT_EQ(Localization::TranslateCount("WeeklyMissions/reach_highscore", 1), "Beat your best score");

    // Russian has three forms for whole numbers, Arabic five besides its plain one.
    Await(Languages().SetLanguage(SupportedLanguage::Russian));
    EXPECT_EQ(countries(1), "Захвати 1 страну");
    // Russian goes by the last digits: 21 takes the form of 1, but 11 takes that of the larger
    // numbers.
    EXPECT_EQ(countries(21), "Захвати 21 страну");
    EXPECT_EQ(countries(3), "Захвати 3 страны");
    EXPECT_EQ(countries(11), "Захвати 11 стран");
    Await(Languages().SetLanguage(SupportedLanguage::Arabic));
    // Arabic has a dual that says "two" by itself, so no digit appears. 7 takes the form for a
    // few, and 100 the plain one.
    EXPECT_EQ(countries(2), "\u200Fافتح دولتين");
    EXPECT_EQ(countries(7), "\u200Fافتح 7 دول");
    EXPECT_EQ(countries(100), "\u200Fافتح 100 دولة");

    // One exact count has words of its own where the language's categories would give it a number.
    const auto days = [](int count) {
        return Localization::TranslateCount("WeeklyMissions/play_day_consecutively", count,
                                            {{"PLAY_DAY_CONSECUTIVELY_PARAMETER", std::to_string(count)}});
    };
    Await(Languages().SetLanguage(SupportedLanguage::Japanese));
    // Japanese has a single plural category, so the category alone could not tell 1 from 3.
    EXPECT_EQ(days(1), "明日もまた遊ぼう");
    EXPECT_EQ(days(3), "3日連続で遊ぶ");
    Await(Languages().SetLanguage(SupportedLanguage::Russian));
    EXPECT_EQ(days(1), "Заходи и завтра");
    // 21 shares its category with 1 in Russian, yet it must keep its number: the special words
    // belong to exactly 1.
    EXPECT_EQ(days(21), "Заходи 21 день подряд");
}

} // namespace
} // namespace Corvel
