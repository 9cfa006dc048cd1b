/*
 * Checks how numbers, time spans, shares and names become text, and how text is filtered and
 * measured. Two global settings steer the results: Localization holds the language and Locale the
 * region. The tests set them separately to show which of the two decides on units, spaces and
 * decimal signs. A test that switches the language sets English again at its end, and it gets
 * there even after a mismatch because EXPECT checks do not leave the test.
 */
#include "engine/data/JsonSerializer.h"
#include "engine/platform/Locale.h"
#include "engine/scene/Node.h"
#include "engine/text/Font.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/NumberText.h"
#include "support/EngineTest.h"
#include "utils/formatting/BigNumberUtils.h"
#include "utils/formatting/StringUtils.h"
#include "utils/formatting/SuperNumber.h"
#include "utils/formatting/TextFormatHelper.h"
#include "utils/text/FallbackScriptDetector.h"
#include "utils/text/TextLayoutElementShrinkPreferredWidth.h"
#include "utils/text/TextValidator.h"

#include <tuple>

namespace Corvel {
namespace {

// Fixes the region before each test, so that decimals have a point unless a test chooses
// otherwise, and overrides it again afterwards so that a test's own choice does not outlast it.
class TextUtilitiesTest : public EngineTest {
protected:
    TextUtilitiesTest() { Locale::Override("en_US"); }
    ~TextUtilitiesTest() override { Locale::Override(""); }
};

TEST_F(TextUtilitiesTest, ShortensLargeNumbers) {
    // The unit is chosen before rounding: 999'999 is 999.999 thousands, which rounds to 1000 and
    // keeps its K instead of becoming 1M. Negative values show as 0, and 1e15 is the first step
    // named by two letters.
    const std::pair<double, const char*> cases[] = {
        {-5, "0"}, {999, "999"}, {1000, "1K"}, {1500, "1.5K"}, {999'999, "1000K"}, {1'234'567, "1.2M"}, {1e15, "1aa"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(SuperNumber::ConvertToSuperNumber(value).ToLine("0.?"), expected);
    }
    // The joined text reads "ba", "zz" and "aaa". Two-letter names start with "aa" at 5, so "ba"
    // is 5 + 26 = 31, and the 676 pairs end with "zz" at 680. Three letters begin at 681.
    EXPECT_EQ(SuperNumber::IntToLine(31) + SuperNumber::IntToLine(680) + SuperNumber::IntToLine(681), "bazzaaa");
    EXPECT_EQ(JsonSerializer::Deserialize<SuperNumber>(R"({"Value":2,"Notation":"M"})").ToLine(), "2M");
    // Negative numbers are not shortened here, unlike in ToLine above, where they become 0.
    EXPECT_EQ(TextFormatHelper::FormatNumberToK(-5000), "-5000");
    // 1.25 lies exactly between two results and must round up. Rounding half to even would give
    // 1.2K.
    EXPECT_EQ(TextFormatHelper::FormatNumberToK(1250), "1.3K");
    // 1994 is M + CM + XC + IV, so it covers three of the subtractive pairs.
    EXPECT_EQ(StringUtils::IntToRoman(1994), "MCMXCIV");
    Locale::Override("de_DE");
    // The region alone changes the decimal sign. The K does not come from it.
    EXPECT_EQ(TextFormatHelper::FormatNumberToK(1250), "1,3K");
    // The short words are the language's, which may shorten no thousands at all.
    // A balance keeps its unit where the rounding reaches a thousand of it, as the wallet shows it.
    const std::tuple<std::string_view, std::string_view, std::string_view, std::string_view> languages[] = {
        {"English", "en_US", "1.3K", "1000K"},
        {"German", "de_DE", "1250", "999.999"},
        {"Russian", "ru_RU", "1,3\u00A0тыс.", "1000\u00A0тыс."},
        {"Arabic", "ar_EG", "1.3\u00A0ألف", "1000\u00A0ألف"}};
    for (const auto& [language, locale, expected, justBelowAMillion] : languages) {
        Localization::SetCurrentLanguage(language);
        // Language and region change together here, so each row shows what a player with matching
        // settings would read.
        Locale::Override(locale);
        EXPECT_EQ(TextFormatHelper::FormatNumberToK(1250), expected) << language;
        EXPECT_EQ(SuperNumber::ConvertToSuperNumber(1250).ToLine(), expected) << language;
        EXPECT_EQ(BigNumberUtils::ToLine(999'999), justBelowAMillion) << language;
        // Away from the rounding edge there is no separate text to expect: a balance has to read
        // exactly as NumberText::Compact writes it.
        EXPECT_EQ(BigNumberUtils::ToLine(999'499), NumberText::Compact(999'499, 2)) << language;
    }
    Localization::SetCurrentLanguage("English");
}

TEST_F(TextUtilitiesTest, AnExclamationIsMarkedAsItsLanguageWritesOne) {
    // The escapes keep the no-break space and the full-width mark apart from their ordinary
    // lookalikes, which would not match.
    const std::pair<std::string_view, std::string_view> languages[] = {
        {"English", "Go!"}, {"French", "Go\u00A0!"}, {"Spanish", "\u00A1Go!"}, {"Japanese", "Go\uFF01"}};
    for (const auto& [language, expected] : languages) {
        Localization::SetCurrentLanguage(language);
        EXPECT_EQ(Localization::Exclaimed("Go"), expected) << language;
    }
    Localization::SetCurrentLanguage("English");
}

TEST_F(TextUtilitiesTest, WordsThatCodeSetsSideBySideArePartedAsTheirLanguagePartsWords) {
    // Japanese and Thai write words without a space between them, so the two parts join directly.
    const std::pair<std::string_view, std::string_view> languages[] = {
        {"English", "Your party"}, {"Japanese", "Yourparty"}, {"Thai", "Yourparty"}, {"Arabic", "Your party"}};
    for (const auto& [language, expected] : languages) {
        Localization::SetCurrentLanguage(language);
        EXPECT_EQ(Localization::JoinedWords("Your", "party"), expected) << language;
    }
    Localization::SetCurrentLanguage("English");
}

TEST_F(TextUtilitiesTest, ShowsTheLargestUnitsOfASpanAlsoAtTheirBoundaries) {
    // Two units are shown at most and the rest is cut off: 29:30:00 is one day and five hours,
    // without the 30 minutes. An exact boundary moves up to the larger unit, so 24 hours are "01d
    // 00h" and not "24h 00m". A negative span gives no text.
    const std::pair<TimeSpan, const char*> cases[] = {
        {{29, 30, 0}, "01d 05h"}, {{24, 0, 0}, "01d 00h"}, {{1, 0, 0}, "01h 00m"},
        {{0, 1, 0}, "01m 00s"},   {{0, 0, 1}, "01s"},      {{0, 0, -9}, ""},
    };
    for (const auto& [span, expected] : cases) {
        EXPECT_EQ(TextFormatHelper::TimeSpanToString(span, 0), expected);
    }
    // With 1 as the second argument only the largest unit is left, so the 7 seconds disappear. The
    // number has no leading zero, and the unit stays outside the tag.
    EXPECT_EQ(TextFormatHelper::TimeSpanToString({0, 3, 7}, 1, true, true), "<mspace=0.7em>3</mspace>m");
    // 49 hours are 2 × 24 + 1. A remainder of zero hours is left out, as the next case shows.
    EXPECT_EQ(TextFormatHelper::HoursCountString({49, 0, 0}), "2 days 1 hour");
    EXPECT_EQ(TextFormatHelper::HoursCountString({48, 0, 0}), "2 days");
    EXPECT_EQ(TextFormatHelper::HoursCountString({24, 0, 0}), "1 day");
    // Minutes are cut off and not rounded, so 5:59 stays at five hours. Below one hour the text
    // falls back to "0 days".
    EXPECT_EQ(TextFormatHelper::HoursCountString({5, 59, 0}), "5 hours");
    EXPECT_EQ(TextFormatHelper::HoursCountString({0, 30, 0}), "0 days");

    // A unit of several letters stands a space apart from its number where the language writes it so.
    const std::pair<const char*, const char*> languages[] = {
        {"German", "23\u00a0h 59\u00a0min"},
        {"Polish", "23\u00a0godz. 59\u00a0min"},
        {"Japanese", "23時間 59分"},
        {"French", "23h 59min"},
    };
    for (const auto& [language, expected] : languages) {
        Localization::SetCurrentLanguage(language);
        EXPECT_EQ(TextFormatHelper::TimeSpanToString({23, 59, 0}, 0, false, true), expected) << language;
    }
    Localization::SetCurrentLanguage("English");
}

// A share takes its decimals from the region and its sign from the language of the texts around it, and follows a
// change of language at once.
TEST_F(TextUtilitiesTest, SharesReadAsTheLanguageOfTheTexts) {
    // The region stays German for the whole test, so the comma is the same in each row and only
    // the sign and its spacing vary.
    Locale::Override("de_DE");
    const std::pair<const char*, const char*> languages[] = {
        {"English", "18,49%"}, {"German", "18,49\u00a0%"}, {"French", "18,49\u00a0%"}, {"Turkish", "%18,49"}};
    for (const auto& [language, expected] : languages) {
        Localization::SetCurrentLanguage(language);
        EXPECT_EQ(Locale::FormatPercent(18.49, "F2"), expected) << language;
    }
    // This relies on Turkish being the last row of the loop. The minus stays in front of the
    // percent sign.
    EXPECT_EQ(Locale::FormatPercent(-7.f), "-%7");
    Localization::SetCurrentLanguage("English");
}

TEST_F(TextUtilitiesTest, NamesKeepOnlyAllowedCharacters) {
    // Outer spaces and the angle brackets go, while the letter between the brackets stays.
    EXPECT_EQ(TextValidator::ValidateAndSanitize("  Ab<c>!  "), "Abc!");
    // The emoji, the Bengali letter and the stray byte 0xFF are dropped. U+20000 is kept although
    // it lies beyond U+FFFF like the emoji, so the size of a code point does not decide.
    EXPECT_EQ(TextValidator::ValidateAndSanitize("é😀\U00020000\u0995\xFF한"), "é\U00020000한");
    // Nothing is left after filtering, which is reported as no value.
    EXPECT_FALSE(TextValidator::ValidateAndSanitize("@ @"));
    // Tag names match in any case and self-closing tags go too, but <br> is kept.
    EXPECT_EQ(TextValidator::StripRichTextTags("<COLOR=#fff>a</color><br><b/>"), "a<br>");
    // A refused character comes back as U'\0' and an accepted one unchanged.
    EXPECT_EQ(TextValidator::OnValidateInputWithFont(&Font::Default(), U'#'), U'\0');
    EXPECT_EQ(TextValidator::OnValidateInputWithFont(&Font::Default(), U'ก'), U'ก');
    // Each script adds its own flag. The Latin and Cyrillic letters add none.
    EXPECT_EQ(FallbackScriptDetector::Detect("Aяか한"), FallbackScript::Japanese | FallbackScript::Korean);
    EXPECT_EQ(FallbackScriptDetector::Detect("\U00020000"), FallbackScript::Chinese);
}

TEST_F(TextUtilitiesTest, AShrinkingElementAsksForNoMoreThanItsText) {
    Node& node = Node::Create("Name");
    auto& label = node.Add<Label>();
    auto& element = node.Add<TextLayoutElementShrinkPreferredWidth>();
    // The 300 acts as an upper limit: short text asks for its own width, and the 80 letters below
    // are wide enough to hit the limit.
    element.SetPreferred(HorizontalAxis, 300.f);
    label.SetText("Al");
    EXPECT_EQ(element.Measure(HorizontalAxis).preferred, label.PreferredSize().x);
    label.SetText(std::string(80, 'W'));
    EXPECT_EQ(element.Measure(HorizontalAxis).preferred, 300.f);
}

} // namespace
} // namespace Corvel
