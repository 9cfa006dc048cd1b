/*
 * Covers number patterns, placeholder text, Unicode strings, UTF-16 conversion and regular
 * expressions. Most tests are tables of input and expected output, and a failing row prints its
 * pattern, language or code point. Strings are UTF-8 throughout, so an expected length or position
 * may count bytes or UTF-16 units and not letters.
 */
#include "engine/data/DateTime.h"
#include "engine/data/FormatText.h"
#include "engine/data/Regex.h"
#include "engine/data/Utf.h"

#include <gtest/gtest.h>

#include <tuple>

namespace Corvel {
namespace {

TEST(Numbers, FollowsPatterns) {
    // Halves round away from zero, judged by the float's shortest decimal text: 2.675f is stored
    // slightly below 2.675 but still gives 2.68. A result that rounds to zero loses its minus
    // sign, and in a three-part pattern it takes the zero part, as 0.2 does. An empty pattern
    // turns to exponents for very small or large values.
    const std::tuple<float, const char*, const char*> cases[] = {
        {1.25f, "0.#", "1.3"},
        {1.999f, "0.#", "2"},
        {999.999f, "0.#", "1000"},
        {2.675f, "F2", "2.68"},
        {0.5f, "F0", "1"},
        {-0.004f, "F2", "0.00"},
        {0.05f, "0.#", "0.1"},
        {0.004f, "0.#", "0"},
        {7.f, "00", "07"},
        {-1234567.f, "N0", "-1,234,567"},
        {1234.5f, "#,##0.00", "1,234.50"},
        {0.256f, "0.0%", "25.6%"},
        {0.5f, "#.##", ".5"},
        {3.f, "+0;-0;0", "+3"},
        {-3.f, "+0;-0;0", "-3"},
        {0.2f, "+0;-0;0", "0"},
        {2.5f, "x0.#", "x2.5"},
        {0.f, "P0", "0 %"},
        {1234.5f, "E2", "1.23E+003"},
        {0.1f, "", "0.1"},
        {0.0001f, "", "0.0001"},
        {0.00001f, "R", "1E-05"},
        {1e20f, "", "1E+20"},
        {1500000.f, "", "1500000"},
    };
    for (const auto& [value, pattern, expected] : cases) {
        EXPECT_EQ(Numbers::Format(value, pattern), expected) << pattern;
    }
    // The smallest integer has no positive counterpart in 64 bits, so its digits can't come from
    // simply negating it.
    EXPECT_EQ(Numbers::Format(INT64_MIN, "N0"), "-9,223,372,036,854,775,808");
    EXPECT_EQ(Numbers::Format(-1, "X8"), "FFFFFFFF");
    // The 3 counts digits, and the sign comes on top.
    EXPECT_EQ(Numbers::Format(-5, "D3"), "-005");
    // The decimal separator comes first in the pair, then the group separator.
    EXPECT_EQ(Numbers::Format(1234.5, "N1", {",", "."}), "1.234,5");
}

TEST(Numbers, ParsesWholeTextsOnly) {
    EXPECT_EQ(Numbers::TryParseInt(" +42\n"), 42);
    EXPECT_EQ(Numbers::TryParseFloat("1E-05"), 1e-5f);
    // The last text is one more than the largest int, and it is refused instead of wrapping.
    for (const char* text : {"", " ", "1.0", "1x", "+-1", "2147483648"}) {
        EXPECT_FALSE(Numbers::TryParseInt(text)) << text;
    }
}

TEST(FormatText, FillsWhatItCanAndKeepsTheRest) {
    // Doubled braces become single ones. {9} has no argument, {x} is no index and the last brace
    // never closes, so all three stay as written.
    EXPECT_EQ(FormatText("{1:F1}/{0,3} {2} {3} {{0}} {9} {x} {", 7, 0.25f, true, DayOfWeek::Friday),
              "0.3/  7 True Friday {0} {9} {x} {");
    // Only the first colon ends the index; the one in HH:mm belongs to the pattern.
    EXPECT_EQ(FormatText("{0}: {1:HH:mm}", "at", DateTime(2027, 1, 4, 9, 5)), "at: 09:05");
}

TEST(Strings, FollowsUnicode) {
    EXPECT_EQ(Strings::Trim("\u00A0 é x\u3000"), "é x");
    EXPECT_TRUE(Strings::EqualsIgnoreCase("ÉCOLE", "école"));
    EXPECT_EQ(Strings::ToUpper("école"), "ÉCOLE");
    EXPECT_EQ(Strings::Split("a,,b,", ","), (std::vector<std::string>{"a", "", "b", ""}));
    // Plain byte order would put é after Z; collation sorts it with e.
    EXPECT_LT(Strings::Collate("émile", "Zoe"), 0);
    EXPECT_EQ(Strings::EscapeUrl("a b/é"), "a%20b%2F%C3%A9");
    // %zz and the cut-off %2 are not valid escapes and pass through unchanged.
    EXPECT_EQ(Strings::UnescapeUrl("a%20b%zz%2"), "a b%zz%2");
}

TEST(Strings, WritesCaseAsTheLanguageDoes) {
    struct Case {
        std::string_view text, language, upper, lower, first;
    };
    // Turkish and Azeri pair i with İ and ı with I. German ß grows to SS. Greek capitals lose
    // their accents, and ΜΑΪΟΣ gains a diaeresis so its vowels stay separate; lower case ends
    // words in ς. Dutch raises both letters of ij. An unusable language name falls back to the
    // general rules.
    const Case cases[]{
        {"Ev sahibi", "tr", "EV SAHİBİ", "ev sahibi", "Ev sahibi"},
        {"İlk ılık IŞIK", "az", "İLK ILIK IŞIK", "ilk ılık ışık", "İlk ılık IŞIK"},
        {"istanbul", "en", "ISTANBUL", "istanbul", "Istanbul"},
        {"Straße", "de", "STRASSE", "straße", "Straße"},
        {"Ηνωμένες Πολιτείες, Άγιος Όρος, ΐ", "el", "ΗΝΩΜΕΝΕΣ ΠΟΛΙΤΕΙΕΣ, ΑΓΙΟΣ ΟΡΟΣ, Ϊ",
         "ηνωμένες πολιτείες, άγιος όρος, ΐ", "Ηνωμένες Πολιτείες, Άγιος Όρος, ΐ"},
        {"άλμα, Μάιος", "el", "ΑΛΜΑ, ΜΑΪΟΣ", "άλμα, μάιος", "Άλμα, Μάιος"},
        {"ijs", "nl", "IJS", "ijs", "IJs"},
        {"главная", "ru", "ГЛАВНАЯ", "главная", "Главная"},
        {"ホーム", "ja", "ホーム", "ホーム", "ホーム"},
        {"istanbul", "pt-BR", "ISTANBUL", "istanbul", "Istanbul"},
        {"istanbul", "no such language!", "ISTANBUL", "istanbul", "Istanbul"},
        {"", "tr", "", "", ""},
    };
    for (const auto& [text, language, upper, lower, first] : cases) {
        EXPECT_EQ(Strings::ToUpper(text, language), upper) << language;
        EXPECT_EQ(Strings::ToLower(text, language), lower) << language;
        EXPECT_EQ(Strings::Capitalize(text, language), first) << language;
    }
    EXPECT_EQ(Strings::Capitalize("the party of ilk", "tr", /*eachWord=*/true), "The Party Of İlk");
    // Codes and keys keep Unicode's letters whatever the language: a Turkish game still sends "FI".
    EXPECT_EQ(Strings::ToUpper("fi"), "FI");
}

TEST(Utf, CountsPairsAndSurvivesDamage) {
    // é takes one UTF-16 unit and the emoji a surrogate pair, three in all. A limit of two would
    // split the pair, so the emoji is dropped whole.
    EXPECT_EQ(Utf::Length16("é😀"), 3);
    EXPECT_EQ(Utf::Truncate16("é😀", 2), "é");
    EXPECT_EQ(Utf::FromUtf16(Utf::ToUtf16("a😀")), "a😀");
    // The two bytes begin a four-byte sequence that never ends, and together they become one
    // replacement character.
    EXPECT_EQ(Utf::ToCodePoints("a\xF0\x9F"), U"a\uFFFD");
    EXPECT_EQ(Utf::FromUtf16(std::u16string(1, char16_t{0xD800})), "\uFFFD");
}

TEST(Utf, TellsTheLettersThatReadFromEitherSideFromThoseThatTakeTheirPlaceFromThem) {
    using enum Utf::Direction;
    // Digits have no direction, Arabic ones included, while the invisible mark U+200F counts as
    // right to left.
    const std::vector<std::pair<char32_t, Utf::Direction>> cases = {
        {U'a', FromTheLeft},  {U'Ж', FromTheLeft},       {U'字', FromTheLeft},
        {U'ب', FromTheRight}, {U'א', FromTheRight},      {U'ی', FromTheRight},
        {U'5', None},         {U'\u0665', None},         {U'.', None},
        {U' ', None},         {U'\u200F', FromTheRight},
    };
    for (const auto& [point, direction] : cases) {
        EXPECT_EQ(Utf::DirectionOf(point), direction) << static_cast<std::uint32_t>(point);
    }
}

TEST(Regex, MatchesGroupsAtByteOffsets) {
    const Regex pair(R"((\p{L}+)=(\d+)?)");
    const auto matches = pair.Matches("é=1 b=");
    ASSERT_EQ(matches.size(), 2U);
    // é is two bytes long, so "é=1 " takes five and the second match starts at 5, where counting
    // letters would give 4.
    EXPECT_EQ(matches[1].Position, 5U);
    // The optional group took no part in this match and is given as an empty string, which keeps
    // the group numbers in place.
    EXPECT_EQ(matches[1].Groups, (std::vector<std::string>{"b=", "b", ""}));
    EXPECT_EQ(pair.Replace("é=1 b=2", "$2$1"), "1é 2b");
    EXPECT_THROW(Regex("("), FormatError);
}

} // namespace
} // namespace Corvel
