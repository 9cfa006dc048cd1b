#include "engine/data/Utf.h"
#include "engine/render/Sprite.h"
#include "engine/text/DistanceField.h"
#include "engine/text/Font.h"
#include "engine/text/Localization.h"
#include "engine/text/Markup.h"
#include "engine/text/Shaping.h"
#include "engine/text/TextFit.h"
#include "engine/text/TextLayout.h"

#include <gmock/gmock.h>

#include <map>
#include <random>
#include <set>
#include <tuple>

namespace Corvel {
namespace {

using testing::ElementsAre;

TextLayout Arranged(std::string_view text, const TextStyle& style = {}, Vector2 room = {1000.f, 1000.f}) {
    TextLayout layout;
    layout.SetText(text, style);
    layout.Arrange(Rect::FromMinSize({0.f, 0.f}, room));
    return layout;
}

float WidthOf(std::string_view text) {
    return Arranged(text).Extent().Size().x;
}

/// The lines of `text`, wrapped at `share` of its width on one line, each as it reads.
std::vector<std::string> LinesOf(std::string_view text, float share) {
    const TextStyle wrapping{.size = 40.f, .minSize = 24.f, .wraps = true};
    const float width = Arranged(text, wrapping).Extent().Size().x;
    const TextLayout layout = Arranged(text, wrapping, {width * share, 500.f});
    std::map<float, std::string> byLine;
    for (const PlacedGlyph& glyph : layout.Glyphs()) {
        std::size_t end = glyph.byteOffset;
        Utf::Next(text, end);
        byLine[-glyph.cell.Max().y] += std::string(text.substr(glyph.byteOffset, end - glyph.byteOffset));
    }
    std::vector<std::string> ordered;
    for (const auto& [top, line] : byLine) {
        ordered.push_back(line);
    }
    return ordered;
}

std::vector<std::uint32_t> OffsetsFromLeft(const TextLayout& layout) {
    std::vector<std::uint32_t> offsets;
    for (const PlacedGlyph& glyph : layout.Glyphs()) {
        offsets.push_back(glyph.byteOffset);
    }
    return offsets;
}

TEST(Markup, TakesOutTagsAndLeavesWhatIsNoTag) {
    const std::pair<std::string_view, std::string_view> cases[]{
        {"<B>a</b><br>b<color=red>c", "a\nbc"},
        {"a</color></size>b", "ab"},
        {"1 < 2 <b>> 0", "1 < 2 > 0"},
        {"<blink>a</blink><size=big><color=#12><sprite><size=nan><size=0><b",
         "<blink>a</blink><size=big><color=#12><sprite><size=nan><size=0><b"},
        {"<noparse><b><noparse></noparse><b>a", "<b><noparse>a"},
        {"a\xFF\r\n", "a\uFFFD\n"},
    };
    for (const auto& [source, shown] : cases) {
        EXPECT_EQ(Arranged(source).PlainText(), shown);
    }
    EXPECT_EQ(Arranged("<b>a", {.isRich = false}).PlainText(), "<b>a");
    EXPECT_EQ(Arranged("<b>é", {.isUpperCase = true}).PlainText(), "É");
}

TEST(Markup, WritesCapitalsAsTheLanguageDoes) {
    const std::tuple<std::string_view, std::string_view, std::string_view> cases[]{
        {"Turkish", "İyi çizdin, <b>ılık</b>!", "İYİ ÇİZDİN, ILIK!"},
        {"English", "İyi çizdin", "İYI ÇIZDIN"},
        {"German", "Groß<b>artig</b>", "GROSSARTIG"},
        {"Greek", "Άγιος <b>Μάιος</b>", "ΑΓΙΟΣ ΜΑΪΟΣ"},
    };
    for (const auto& [language, source, shown] : cases) {
        Localization::SetCurrentLanguage(language);
        EXPECT_EQ(Arranged(source, {.isUpperCase = true}).PlainText(), shown) << language;
    }
    // Both letters of "SS" come from the "ß", and what follows keeps its own place and span.
    Localization::SetCurrentLanguage("German");
    const Markup markup = Markup::Parse("aß<b>c", {.isUpperCase = true});
    Localization::SetCurrentLanguage("English");
    ASSERT_EQ(markup.units, u"ASSC");
    EXPECT_EQ(markup.origins[1].byteOffset, 1u);
    EXPECT_EQ(markup.origins[2].byteOffset, 1u);
    EXPECT_EQ(markup.origins[3].byteOffset, 6u);
    EXPECT_TRUE(markup.SpanAt(3).isBold);
    EXPECT_FALSE(markup.SpanAt(2).isBold);
}

TEST(Markup, ALiteralKeepsEveryTagAsText) {
    const std::pair<std::string_view, std::string_view> cases[]{
        {"<color=#FF0000>Boss</color>", "<color=#FF0000>Boss</color>"},
        {"a</noparse><size=400>b", "a<size=400>b"},
        {"</NoParse ><b>c", "<b>c"},
        {"</no</noparseparse><b>d", "<b>d"},
    };
    for (const auto& [name, shown] : cases) {
        EXPECT_EQ(Arranged("<b>" + Markup::Literal(name) + "</b>").PlainText(), shown) << name;
    }
}

TEST(Markup, TagsMayOverlapAndStayOpen) {
    const Markup markup = Markup::Parse("<size=50%>a<color=#FF0000>b<size=96>c</size>d</size>e", {.size = 48.f});
    const float scales[]{0.5f, 0.5f, 2.f, 0.5f, 1.f};
    for (size_t unit = 0; unit < std::size(scales); ++unit) {
        EXPECT_EQ(markup.SpanAt(unit).scale, scales[unit]);
        EXPECT_EQ(markup.SpanAt(unit).color.has_value(), unit > 0);
    }
}

TEST(TextLayout, SpacingTagsAndSpritesSetTheWidth) {
    EXPECT_NEAR(WidthOf("<mspace=0.7em>1:08"), 4 * 0.7f * 48.f, 0.01f);
    EXPECT_NEAR(WidthOf("<cspace=-0.2em>HH"), WidthOf("HH") - 2 * 0.2f * 48.f, 0.01f);
    EXPECT_GT(WidthOf("5<sprite name=CO>"), WidthOf("5") + 48.f);
    EXPECT_EQ(Arranged("<sprite=9>").FirstSprite()->UvRect(), Arranged("<sprite name=\"GE\">").FirstSprite()->UvRect());
}

TEST(TextLayout, WordSpacingWidensOnlyTheSpacesWhateverTheRunsAroundThem) {
    // An outlined title widens its spaces by the outline's reach, or the words would touch.
    const TextStyle spaced{.wordSpacing = 0.2f};
    for (const std::string_view text :
         {"1 Online", "<color=#2AF71B>1</color> <color=#FFFFFF>Online</color>", "<color=#2AF71B>1 </color>Online"}) {
        EXPECT_NEAR(Arranged(text, spaced).Extent().Size().x, WidthOf("1 Online") + 0.2f * 48.f, 0.01f) << text;
    }
    EXPECT_NEAR(Arranged("1Online", spaced).Extent().Size().x, WidthOf("1Online"), 0.01f);
    EXPECT_NEAR(Arranged("<size=50%>a b", spaced).Extent().Size().x, WidthOf("<size=50%>a b") + 0.1f * 48.f, 0.01f);
}

TEST(TextLayout, WrapsBetweenWordsAndCutsOnlyWhatCannotFit) {
    const TextStyle wrapping{.alignment = TextAlign::TopLeft, .wraps = true};
    const float width = WidthOf("paint the");
    const TextLayout layout = Arranged("paint the world", wrapping, {width, 1000.f});
    EXPECT_EQ(layout.LineCount(), 2);
    EXPECT_NEAR(layout.Extent().Size().x, width, 0.01f);
    EXPECT_EQ(layout.CaretAt(10).Min().x, 0.f);

    EXPECT_EQ(Arranged("HHHH", wrapping, {WidthOf("HH"), 1000.f}).LineCount(), 2);
    EXPECT_EQ(Arranged("HHH", wrapping, {1.f, 1000.f}).LineCount(), 3);
    EXPECT_EQ(Arranged("a\n\nb\n").LineCount(), 4);
}

// In "প্রতিপক্ষকে" the last syllable's vowel sign is drawn before its consonant: where only the consonant runs past the
// edge, the syllable still goes to the next line with its word.
TEST(TextLayout, AWordWhoseLastSyllableOverflowsAfterItsFirstGlyphGoesToTheNextLine) {
    const TextStyle wrapping{.alignment = TextAlign::TopLeft, .wraps = true};
    const float width = WidthOf("300 জন প্রতিপক্ষকে") - 1.f;
    const TextLayout layout = Arranged("300 জন প্রতিপক্ষকে ফেলো", wrapping, {width, 1000.f});
    EXPECT_EQ(layout.LineCount(), 2);
    EXPECT_FALSE(layout.Overflows());
    EXPECT_LE(layout.Extent().Size().x, width);
}

// Greedy wrapping leaves "row" alone under "Come back 3 days in a"; balanced, the two lines come out nearly even.
TEST(TextLayout, BalancedLinesLeaveNoWordAloneOnTheLast) {
    const TextStyle greedy{.alignment = TextAlign::TopLeft, .wraps = true};
    TextStyle balanced = greedy;
    balanced.balancesLines = true;
    const std::string_view text = "Come back 3 days in a row";
    const Vector2 room{WidthOf("Come back 3 days in a") + 1.f, 1000.f};
    const TextLayout ragged = Arranged(text, greedy, room);
    ASSERT_EQ(ragged.LineCount(), 2);
    EXPECT_NEAR(ragged.CaretAt(text.find("row")).Min().x, 0.f, 0.01f);

    const TextLayout even = Arranged(text, balanced, room);
    EXPECT_EQ(even.LineCount(), 2);
    EXPECT_LT(even.Extent().Size().x, room.x * 0.7f);
    // "row" no longer begins a line of its own.
    EXPECT_GT(even.CaretAt(text.find("row")).Min().x, 1.f);
    // Each paragraph is evened out on its own, under or over one that fills the whole width.
    for (const std::string_view paragraphs :
         {"Come back 3 days in a row\nCome back 3 days in a", "Come back 3 days in a\nCome back 3 days in a row"}) {
        const TextLayout both = Arranged(paragraphs, balanced, room);
        EXPECT_EQ(both.LineCount(), 3) << paragraphs;
        EXPECT_GT(both.CaretAt(paragraphs.find("row")).Min().x, 1.f) << paragraphs;
    }
    // One line stays one line, and a text that must be cut is left as it is.
    EXPECT_EQ(Arranged("Come back", balanced, room).LineCount(), 1);
    EXPECT_EQ(Arranged("HHHH", balanced, {WidthOf("HH"), 1000.f}).LineCount(), 2);
}

TEST(TextLayout, ShrinksToFitRatherThanCutAWord) {
    const TextStyle shrinking{.size = 48.f, .minSize = 12.f, .wraps = true};
    const float width = WidthOf("Championship");
    EXPECT_EQ(Arranged("Championship", shrinking, {width, 60.f}).FontSize(), 48.f);

    const TextLayout halved = Arranged("Championship", shrinking, {width / 2.f, 500.f});
    EXPECT_EQ(halved.LineCount(), 1);
    EXPECT_NEAR(halved.FontSize(), 24.f, 0.2f);
    EXPECT_EQ(Arranged("Championship", shrinking, {5.f, 5.f}).FontSize(), 12.f);

    // What still does not fit at the smallest size says so, for the checks that look for cut texts.
    EXPECT_FALSE(halved.Overflows());
    EXPECT_TRUE(Arranged("Championship", shrinking, {5.f, 5.f}).Overflows());
    EXPECT_TRUE(Arranged("Championship", {.size = 48.f}, {width - 10.f, 60.f}).Overflows());
    EXPECT_TRUE(Arranged("Two lines", {.size = 48.f, .wraps = true}, {width / 2.f, 60.f}).Overflows());
    EXPECT_FALSE(Arranged("", {.size = 48.f}, {0.f, 0.f}).Overflows());
}

TEST(TextLayout, AWrappingTextKeepsToOneLineUntilItWouldShrinkBelowTheSizeItWrapsAt) {
    constexpr std::string_view text = "Beat your best score";
    const TextStyle oneLineFirst{.size = 48.f, .minSize = 12.f, .wraps = true, .wrapsBelow = 36.f};
    const float width = WidthOf(text);

    TextLayout shrunk;
    shrunk.SetText(text, oneLineFirst);
    shrunk.Arrange(Rect::FromMinSize({0.f, 0.f}, {width * 0.9f, 200.f}));
    EXPECT_EQ(shrunk.LineCount(), 1);
    EXPECT_NEAR(shrunk.FontSize(), 48.f * 0.9f, 0.5f);
    // What it asks of a layout is its wrapped room, however the last arrangement went.
    EXPECT_EQ(shrunk.PreferredSize(width * 0.9f),
              Arranged(text, {.size = 48.f, .wraps = true}).PreferredSize(width * 0.9f));

    const TextLayout wrapped = Arranged(text, oneLineFirst, {width * 0.6f, 200.f});
    EXPECT_EQ(wrapped.LineCount(), 2) << "one line would be smaller than 36";
    EXPECT_EQ(wrapped.FontSize(), 48.f);
    EXPECT_FALSE(wrapped.Overflows());

    EXPECT_EQ(Arranged(text, {.size = 48.f, .minSize = 12.f, .wraps = true}, {width * 0.9f, 200.f}).LineCount(), 2)
        << "without it, a text wraps as soon as one line is too long";
    EXPECT_EQ(Arranged(text, {.size = 48.f, .minSize = 12.f, .wrapsBelow = 36.f}, {width * 0.6f, 200.f}).LineCount(), 1)
        << "a text that does not wrap never does";
}

// Room for four lines at the full size: the words keep to two, shrunk a little, as long as two still read.
TEST(TextLayout, AWrappingTextTakesAnotherLineOnlyWhereFewerWouldShrinkBelowTheSizeItWrapsAt) {
    constexpr std::string_view text = "HH HH HH HH";
    const TextStyle fewLinesFirst{.size = 48.f, .minSize = 12.f, .wraps = true, .wrapsBelow = 36.f};
    const float twoWords = WidthOf("HH HH");

    const TextLayout twoLines = Arranged(text, fewLinesFirst, {twoWords * 0.9f, 1000.f});
    EXPECT_EQ(twoLines.LineCount(), 2);
    EXPECT_NEAR(twoLines.FontSize(), 48.f * 0.9f, 0.5f);
    EXPECT_FALSE(twoLines.Overflows());

    const TextLayout fourLines = Arranged(text, fewLinesFirst, {twoWords * 0.6f, 1000.f});
    EXPECT_EQ(fourLines.LineCount(), 4) << "two lines would be smaller than 36";
    EXPECT_EQ(fourLines.FontSize(), 48.f);
}

TEST(TextLayout, KoreanBreaksAtSpacesAndJapaneseBetweenLetters) {
    const TextStyle wrapping{.size = 40.f, .wraps = true};
    const float width = Arranged("파워를 발동해요", wrapping).Extent().Size().x;
    const TextLayout korean = Arranged("파워를 발동해요", wrapping, {width * 0.8f, 500.f});
    ASSERT_EQ(korean.LineCount(), 2);
    // The second line starts with the second word, whole.
    EXPECT_EQ(korean.Glyphs()[3].byteOffset, std::string_view("파워를 ").size());
    EXPECT_EQ(Arranged("パワーを発動", wrapping, {width * 0.5f, 500.f}).LineCount(), 2);
}

// A word that a hyphen holds together moves to the next line whole: no "într-" over "un", no "convida-" over "te".
TEST(TextLayout, AHyphenBetweenLettersKeepsItsWordWhole) {
    for (const std::string_view text :
         {"Hosty te invită într-un grup!", "Hosty convida-te para um grupo!", "Nag-expire na ang hiling ni Hosty"}) {
        for (const float share : {0.3f, 0.45f, 0.6f, 0.75f}) {
            for (const std::string& line : LinesOf(text, share)) {
                EXPECT_FALSE(line.ends_with("-")) << text << " at " << share << ": " << line;
            }
        }
    }
    EXPECT_THAT(LinesOf("Hosty convida-te para um grupo!", 0.3f),
                ElementsAre("Hosty", "convida-te", "para um", "grupo!"));
    // A dash between words is no hyphen, and may still end a line.
    EXPECT_EQ(LinesOf("Grupa - gata de joc", 0.5f).front(), "Grupa -");
    // Nor does an ending leave the address or the name that it is joined to, whatever that closes on.
    for (const std::string_view text : {"এই লিংক 127.0.0.1:19399-এর খেলার।", "নিশা-এর গ্রুপ", "Corvel-এর সংস্করণ"}) {
        const std::u16string units = Utf::ToUtf16(text);
        EXPECT_FALSE(FindLineBreaks(units)[units.find(u'-') + 1]) << text;
    }
}

// ICU's dictionary splits some Thai words, loanwords most ("ออฟ" over "ไลน์", "มาระ" over "บาย"): those that Thai lists
// stay whole while it is the language, and a line still ends between them and the words beside them.
TEST(TextLayout, AWordThatTheLanguageHoldsWholeIsNeverParted) {
    const std::u16string sentence = u"คุณจึงเล่นออฟไลน์ตอนนี้ แล้วมาระบายสีโลก";
    const auto partsInside = [&](std::u16string_view word) {
        const std::vector<bool> breaks = FindLineBreaks(sentence);
        const std::size_t at = sentence.find(word);
        return std::any_of(breaks.begin() + static_cast<std::ptrdiff_t>(at + 1),
                           breaks.begin() + static_cast<std::ptrdiff_t>(at + word.size()), std::identity());
    };
    ASSERT_TRUE(partsInside(u"ออฟไลน์")) << "the dictionary learnt the word: this no longer shows the fault";
    Localization::SetCurrentLanguage("Thai");
    EXPECT_FALSE(partsInside(u"ออฟไลน์"));
    EXPECT_FALSE(partsInside(u"ระบาย"));
    const std::vector<bool> breaks = FindLineBreaks(sentence);
    EXPECT_TRUE(breaks[sentence.find(u"ออฟไลน์")]) << "a line still ends before the word";
    EXPECT_TRUE(breaks[sentence.find(u"ตอนนี้")]) << "and after it";
    Localization::SetCurrentLanguage("English");
    EXPECT_TRUE(partsInside(u"ออฟไลน์")) << "another language's words are its own";
}

// A Thai word that closes what stands before it ("แล้ว", "ได้") begins no line where it follows that unspaced, though ICU
// ends a word there; after a space it may, and so may the word after it. The mark of repetition never begins one.
TEST(TextLayout, ThaiKeepsTheWordThatClosesAVerbAndTheRepetitionMarkWithWhatTheyFollow) {
    const std::u16string sentence = u"ลิงก์นี้ถูกใช้ไปแล้วหรือหมดอายุแล้ว แล้วเกมจึงส่งคำขอ เขาไม่ได้ตอบ ผู้เล่นอื่น ๆ";
    const auto beginsALine = [&](std::u16string_view before, std::u16string_view word) -> bool {
        return FindLineBreaks(sentence)[sentence.find(std::u16string(before) + std::u16string(word)) + before.size()];
    };
    ASSERT_TRUE(beginsALine(u"หมดอายุ", u"แล้ว")) << "ICU no longer ends a word there: this no longer shows the fault";
    EXPECT_FALSE(beginsALine(u"อื่น ", u"ๆ"));
    Localization::SetCurrentLanguage("Thai");
    EXPECT_FALSE(beginsALine(u"หมดอายุ", u"แล้ว"));
    EXPECT_FALSE(beginsALine(u"ไป", u"แล้ว"));
    EXPECT_FALSE(beginsALine(u"ไม่", u"ได้"));
    EXPECT_TRUE(beginsALine(u"ได้", u"ตอบ"));
    EXPECT_TRUE(beginsALine(u"แล้ว", u"หรือ")) << "the word after it still may";
    EXPECT_TRUE(beginsALine(u" ", u"แล้วเกม")) << "and so may the word itself after a space";
    Localization::SetCurrentLanguage("English");
    EXPECT_TRUE(beginsALine(u"หมดอายุ", u"แล้ว")) << "another language's words are its own";
}

// A short quotation names a control as it reads, and stays on one line, though a line may still end before and after
// it; a long one is a sentence, and wraps.
TEST(TextLayout, AShortQuotationStaysOnOneLine) {
    for (const std::u16string_view quotation : {u"„Zu meinem Server“", u"«Өз серверіме»", u"\"กลับเซิร์ฟเวอร์ของฉัน\"",
                                                u"「自分のサーバーへ」", u"»Til min server«"}) {
        const std::u16string text = u"Tippe " + std::u16string(quotation) + u" an.";
        const std::vector<bool> breaks = FindLineBreaks(text);
        const size_t at = text.find(quotation);
        EXPECT_TRUE(std::none_of(breaks.begin() + static_cast<std::ptrdiff_t>(at + 1),
                                 breaks.begin() + static_cast<std::ptrdiff_t>(at + quotation.size()), std::identity()))
            << Utf::FromUtf16(quotation);
        EXPECT_TRUE(breaks[at]) << Utf::FromUtf16(quotation);
        EXPECT_TRUE(breaks[at + quotation.size() + 1]) << Utf::FromUtf16(quotation);
    }
    const std::u16string sentence = u"Er sagte: „Das Spiel erreicht diesen Server nicht, also spielst du offline.“";
    const std::vector<bool> breaks = FindLineBreaks(sentence);
    EXPECT_TRUE(breaks[sentence.find(u"diesen")]) << "a long quotation wraps";
}

// Chinese and Japanese break between phrases, shrinking a little rather than cut a word or part it from its particle.
TEST(TextLayout, ChineseAndJapaneseBreakBetweenPhrasesNotInsideAWord) {
    const auto lines = [](std::string_view text, float share) { return LinesOf(text, share); };
    EXPECT_THAT(lines("明日もまた遊ぼう", 0.55f), ElementsAre("明日もまた", "遊ぼう"));
    EXPECT_THAT(lines("クラシックスキン", 0.55f), ElementsAre("クラシック", "スキン"));
    // A key's letter keeps the word for a key after it.
    EXPECT_THAT(lines("ダブルクリックかEキーで発動", 0.65f), ElementsAre("ダブルクリックか", "Eキーで発動"));
    EXPECT_THAT(lines("每日礼包", 0.6f), ElementsAre("每日", "礼包"));
    // Nor does a particle that follows a Latin word or an address across a space begin a line.
    for (const std::u16string_view text : {u"このリンクは 127.0.0.1:19399 のゲーム用です", u"Corvel は起動しません"}) {
        const std::u16string units(text);
        const std::vector<bool> breaks = FindLineBreaks(units);
        const size_t particle = units.find(u' ', units.find_first_of(u"0123456789l")) + 1;
        EXPECT_FALSE(breaks[particle]) << Utf::FromUtf16(text);
        EXPECT_TRUE(breaks[particle + 1]) << Utf::FromUtf16(text);
    }
}

TEST(TextLayout, OrdersMixedDirectionsAndJoinsArabic) {
    EXPECT_THAT(OffsetsFromLeft(Arranged("aאב12")), ElementsAre(0, 5, 6, 3, 1));
    EXPECT_THAT(OffsetsFromLeft(Arranged("אבab")), ElementsAre(4, 5, 2, 0));
    EXPECT_THAT(OffsetsFromLeft(Arranged("ab", {.isRightToLeft = true})), ElementsAre(0, 1));
    // A translation into Arabic opens with the right-to-left mark, so a Latin name at its start reads first.
    EXPECT_THAT(OffsetsFromLeft(Arranged("\u200FBob دعاك")), ElementsAre(13, 11, 9, 7, 6, 3, 4, 5, 0));

    // A name in another script, isolated inside a sentence, leaves the sentence its own direction and side.
    const std::string sentence = Markup::Isolated("سامي") + " is here";
    const TextLayout isolated = Arranged(sentence, {.alignment = TextAlign::Left}, {500.f, 100.f});
    EXPECT_THAT(OffsetsFromLeft(isolated), ElementsAre(0, 9, 7, 5, 3, 11, 14, 15, 16, 17, 18, 19, 20, 21))
        << "the name first from the left between its marks, its letters from the right";
    EXPECT_NEAR(isolated.Extent().Min().x, 0.f, 0.01f) << "the sentence keeps to the left";
    EXPECT_EQ(isolated.PlainText(), "سامي is here") << "the marks are no letters that one reads";
    const TextLayout bare = Arranged("سامي is here", {.alignment = TextAlign::Left}, {500.f, 100.f});
    EXPECT_GT(bare.Extent().Min().x, 1.f) << "without the marks the name's script turns the whole line";

    const TextLayout joined = Arranged("سسس");
    EXPECT_NE(joined.Glyphs()[0].id, joined.Glyphs()[1].id);
    EXPECT_NE(joined.Glyphs()[1].id, joined.Glyphs()[2].id);
}

// A word coloured letter by letter is shaped as the word: Devanagari's and Thai's vowel signs stood on dotted
// circles of their own, each in its own run.
TEST(TextLayout, AWordColouredLetterByLetterKeepsTheShapesOfTheWord) {
    const char* colors[] = {"#FF4FA0", "#FFE14F", "#4FE0FF"};
    for (const std::string_view word : {"लीजेंडरी", "ตำนาน", "أسطوري", "Legendär"}) {
        std::string rainbow;
        int index = 0;
        for (const char32_t point : Utf::ToCodePoints(word)) {
            rainbow += "<color=";
            rainbow += colors[index++ % 3];
            rainbow += ">";
            Utf::Append(rainbow, point);
            rainbow += "</color>";
        }
        const auto ids = [](const TextLayout& layout) {
            std::vector<std::uint32_t> glyphs;
            for (const PlacedGlyph& glyph : layout.Glyphs()) {
                glyphs.push_back(glyph.id);
            }
            return glyphs;
        };
        const TextLayout plain = Arranged(word);
        const TextLayout coloured = Arranged(rainbow);
        EXPECT_EQ(ids(coloured), ids(plain)) << word;
        EXPECT_NEAR(coloured.Extent().Size().x, plain.Extent().Size().x, 0.01f) << word;
    }
}

// A text aligns to the side that it reads from, unless its style says which: names in several scripts then line up.
TEST(TextLayout, AlignsToTheSideThatItReadsFromOrThatItsStyleSays) {
    constexpr float Room = 1000.f;
    const auto edges = [](std::string_view text, const TextStyle& style) {
        const Rect extent = Arranged(text, style, {Room, 100.f}).Extent();
        return std::pair(extent.Min().x, extent.Max().x);
    };
    const TextStyle left{.alignment = TextAlign::Left};
    EXPECT_NEAR(edges("Ines", left).first, 0.f, 0.01f);
    EXPECT_NEAR(edges("أنت", left).second, Room, 0.01f);
    const TextStyle fromTheRight{.alignment = TextAlign::Left, .isRightToLeft = true, .alignsByStyle = true};
    EXPECT_NEAR(edges("Ines", fromTheRight).second, Room, 0.01f);
    EXPECT_NEAR(edges("أنت", fromTheRight).second, Room, 0.01f);
    const TextStyle fromTheLeft{.alignment = TextAlign::Left, .alignsByStyle = true};
    EXPECT_NEAR(edges("أنت", fromTheLeft).first, 0.f, 0.01f);
}

TEST(TextLayout, NamesInAnyScriptFindGlyphs) {
    for (const char* name :
         {"Việt", "Жора", "Ελένη", "สมชาย", "민준", "さくら", "王伟", "आरव", "নদী", "ნინო", "தமிழ்"}) {
        const TextLayout layout = Arranged(name);
        for (const PlacedGlyph& glyph : layout.Glyphs()) {
            EXPECT_NE(glyph.id, 0u) << name;
        }
    }
}

// Dosis has "Nguy" and "n" but not "ễ": the whole name takes the font that has all its letters, not a letter of it.
TEST(TextLayout, AStretchOfOneScriptKeepsOneFontWhereTheMainFontLacksSomeOfItsLetters) {
    // The fonts of the glyphs that come from the bytes `from` to `to` of `text`. A space keeps its own font, which
    // draws nothing and keeps the text's length.
    const auto fontsOf = [](std::string_view text, size_t from = 0, size_t to = std::string_view::npos) {
        std::set<const Font*> fonts;
        const TextLayout layout = Arranged(text);
        for (const PlacedGlyph& glyph : layout.Glyphs()) {
            if (glyph.byteOffset >= from && glyph.byteOffset < to && text[glyph.byteOffset] != ' ') {
                fonts.insert(glyph.font);
            }
        }
        return fonts;
    };
    Font& main = Font::Default();
    Font* alphabets = Font::Find("Noto Sans");
    Font& nastaliq = *Font::Find("Noto Nastaliq Urdu");
    main.InsertFallback(nastaliq);
    const std::pair<std::string_view, Font*> cases[]{
        {"Nguyen", &main},
        {"Nguyễn", alphabets},
        {"Țară", alphabets},
        // A name, and the sentence it stands in, are of one design, whatever their colours.
        {"Mai Nguyễn", alphabets},
        {"<color=#FF0000>Mai</color> Nguyễn, 3 lần!", alphabets},
        // So are the digits inside a sentence of another script; a number alone keeps the main font.
        {"میری عمر 16 سال ہے", &nastaliq},
        {"13گ 59م", &nastaliq},
        {"1250", &main},
    };
    for (const auto& [text, font] : cases) {
        EXPECT_THAT(fontsOf(text), ElementsAre(font)) << text;
    }
    // Each script of a text has its own stretch: "F11" stays in the main font before the Urdu word.
    EXPECT_THAT(fontsOf("F11 فل", 0, 4), ElementsAre(&main));
    EXPECT_THAT(fontsOf("F11 فل", 4), ElementsAre(&nastaliq));
    // Nastaliq has no "%": the number keeps the main font whole.
    EXPECT_THAT(fontsOf("100% جیت", 0, 5), ElementsAre(&main));
    EXPECT_THAT(fontsOf("100% جیت", 5), ElementsAre(&nastaliq));
    EXPECT_THAT(fontsOf("Mai Nguyễn 王", 0, 12), ElementsAre(alphabets));
    main.RemoveFallback(nastaliq);
}

TEST(TextLayout, FindsLinksAndCaretsUnderAPoint) {
    const TextLayout layout = Arranged("é <link=\"terms\">b</link>");
    EXPECT_EQ(layout.LinkAt(layout.Glyphs()[2].cell.Center()), "terms");
    EXPECT_EQ(layout.LinkAt(layout.Glyphs()[0].cell.Center()), "");

    const TextLayout typed = Arranged("éa ");
    for (const size_t offset : {0, 2, 3, 4}) {
        EXPECT_EQ(typed.OffsetAt(typed.CaretAt(offset).Center()), offset);
    }
}

TEST(TextLayout, SurvivesAnyJumbleOfTagsAndBytes) {
    const std::string_view pieces[]{"<",  ">", "</",   "size=", "b", "<mspace=-9>", "<br>",      "9",  "%",
                                    "\"", " ", "\xE2", "\xF0",  "م", "\u0E31",      "<noparse>", "😀", "\u200D"};
    std::mt19937 random(1);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int count = 0; count < 12; ++count) {
            text += pieces[random() % std::size(pieces)];
        }
        const Vector2 size = Arranged(text, {.minSize = 10.f, .wraps = true}, {80.f, 80.f}).Extent().Size();
        EXPECT_TRUE(std::isfinite(size.x + size.y)) << text;
    }
}

TEST(TextFit, KeepsWhatFitsWholeAndEndsTheRestInAnEllipsis) {
    const TextStyle style{.size = 32.f, .wraps = true, .isRich = false};
    const float word = WidthOf("Player") * 32.f / 48.f;
    const Vector2 room{word * 1.6f, 72.f};
    // Two short words take two lines of the room, but one long word would be cut in two.
    EXPECT_TRUE(TextFit::FitsWhole("Player Player", style, room));
    EXPECT_FALSE(TextFit::FitsWhole("PlayerPlayer", style, room));
    EXPECT_FALSE(TextFit::FitsWhole("Player Player Player", style, room));
    EXPECT_EQ(TextFit::Shortened("Player Player", style, room), "Player Player");

    for (const std::string_view name :
         {"Player1234567890", "WWWWWWWWWWWWWWWW", "Pl\u00e4y\u00e9r\u00fc\u00f6\u00e4\u00df\u00e9\u00e8"}) {
        SCOPED_TRACE(name);
        const std::string shown = TextFit::Shortened(name, style, room);
        ASSERT_TRUE(shown.ends_with("\u2026"));
        const std::string start = shown.substr(0, shown.size() - 3);
        EXPECT_TRUE(name.starts_with(start));
        EXPECT_FALSE(start.ends_with(' '));
        EXPECT_TRUE(TextFit::FitsWhole(shown, style, {room.x, 40.f}));
        // One more letter would not fit.
        std::size_t next = start.size();
        Utf::Next(name, next);
        EXPECT_FALSE(TextFit::FitsWhole(std::string(name.substr(0, next)) + "\u2026", style, {room.x, 40.f}));
    }
    EXPECT_THAT(TextFit::Shortened("Player Player Player", style, room), testing::StartsWith("Player P"));
    EXPECT_EQ(TextFit::Shortened("W", style, {1.f, 72.f}), "\u2026");
}

TEST(TextLayout, AFontOfTallWordsSpacesItsLinesApartButKeepsALinesHeight) {
    Font& nastaliq = *Font::Find("Noto Nastaliq Urdu");
    const TextStyle style{.font = &nastaliq, .size = 40.f};
    const auto height = [&](std::string_view text) { return Arranged(text, style).Extent().Size().y; };
    const float oneLine = height("\u200Fکھیلیں");
    const float twoLines = height("\u200Fکھیلیں\nکھیلیں");
    nastaliq.SetLeading(1.5f);
    EXPECT_FLOAT_EQ(height("\u200Fکھیلیں"), oneLine);
    EXPECT_NEAR(height("\u200Fکھیلیں\nکھیلیں"), twoLines + 0.5f * TextLayout::LineHeight * style.size, 0.01f);
    nastaliq.SetLeading(1.f);
}

TEST(TextLayout, TheInkOfNastaliqRisesOutOfItsLineWhereCapitalsStayInside) {
    const TextLayout play = Arranged("Play", {.size = 100.f});
    EXPECT_GT(play.InkExtent().YMax(), play.Extent().y);
    // Within the margin of the distance field, a tenth of an em.
    EXPECT_LT(play.InkExtent().YMax(), play.Extent().YMax() + 10.f);
    const TextLayout urdu = Arranged("\u200Fکھیلیں", {.font = Font::Find("Noto Nastaliq Urdu"), .size = 100.f});
    EXPECT_GT(urdu.InkExtent().YMax(), urdu.Extent().YMax() + 30.f);
    EXPECT_EQ(Arranged("  ").InkExtent().Size(), Vector2(0.f));
}

TEST(TextLayout, ATextThatKeepsItsInkInsideShrinksUntilNastaliqsStrokesStayInItsRectangle) {
    Font* nastaliq = Font::Find("Noto Nastaliq Urdu");
    const Vector2 room{1000.f, 240.f};
    const auto inside = [&room](const TextLayout& layout) {
        const Rect ink = layout.InkExtent(/*withFieldMargin=*/false);
        return ink.Min().y >= -0.01f && ink.Max().y <= room.y + 0.01f;
    };
    const TextLayout loose = Arranged("\u200Fکھیلیں", {.font = nastaliq, .size = 100.f}, room);
    ASSERT_FALSE(inside(loose));
    const TextLayout kept = Arranged("\u200Fکھیلیں", {.font = nastaliq, .size = 100.f, .keepsInkInside = true}, room);
    EXPECT_TRUE(inside(kept));
    EXPECT_LT(kept.FontSize(), 100.f);
    EXPECT_GE(kept.FontSize(), 60.f);
    // Letters that stay inside keep their size.
    const TextLayout latin = Arranged("Play", {.size = 100.f, .keepsInkInside = true}, room);
    EXPECT_FLOAT_EQ(latin.FontSize(), 100.f);
}

// The notice of a used link set its Urdu message in the room of its lines, and the dots of its last line lay on the
// button below. The room that a text asks for holds what its marks draw above and below its lines, in any script, and
// the lines stand in it where their ink stays inside.
TEST(TextLayout, ARectangleOfThePreferredSizeHoldsTheInkAboveAndBelowTheLines) {
    Font& nastaliq = *Font::Find("Noto Nastaliq Urdu");
    const float drawn = nastaliq.Scale();
    const float leading = nastaliq.Leading();
    nastaliq.SetScale(0.8f);
    nastaliq.SetLeading(1.35f);
    const TextStyle wrapping{.size = 46.f, .wraps = true};
    const std::tuple<std::string_view, TextStyle> cases[]{
        {"\u200Fہر دعوتی لنک صرف ایک بار کام کرتا ہے، درخواست قبول ہوتے ہی دوستی ہو جائے گی۔",
         {.font = &nastaliq, .size = 46.f, .wraps = true}},
        {"\u200Fكل رابط دعوة يعمل مرة واحدة، وستصبحان صديقين فور قبوله.", wrapping},
        {"ลิงก์เชิญแต่ละลิงก์ใช้ได้ครั้งเดียว พอเขายอมรับ พวกคุณก็จะเป็นเพื่อนกัน", wrapping},
        {"প্রতিটি আমন্ত্রণ লিংক একবারই কাজ করে, উনি গ্রহণ করলেই তোমরা বন্ধু হয়ে যাবে।", wrapping},
        {"हर न्योता लिंक सिर्फ़ एक बार काम करता है, मंज़ूर होते ही तुम दोस्त बन जाओगे।", wrapping},
        {"Équipe Ångström, you'll be friends as soon as they agree: gyp", wrapping},
    };
    for (const auto& [text, style] : cases) {
        TextLayout layout;
        layout.SetText(text, style);
        const Vector2 size = layout.PreferredSize(400.f);
        const Rect room = Rect::FromMinSize({0.f, 0.f}, size);
        layout.Arrange(room);
        ASSERT_FALSE(layout.Overflows()) << text;
        const Rect ink = layout.InkExtent(/*withFieldMargin=*/false);
        EXPECT_GE(ink.Min().y, room.Min().y - 0.1f) << text;
        EXPECT_LE(ink.Max().y, room.Max().y + 0.1f) << text;
        EXPECT_GT(layout.LineCount(), 1) << text;
    }
    nastaliq.SetScale(drawn);
    nastaliq.SetLeading(leading);
}

// Nastaliq is drawn at 0.8 of the size, so that its tall words keep to the lines of the other scripts: a note of 38 in
// Urdu read as one of 30 would, below the least that reads. Where it may shrink back into its rectangle it is set as
// large as the main font's letters at the least, and wraps below the least in its own letters.
TEST(TextLayout, AFontDrawnSmallerIsSetAsLargeAsTheMainFontAtTheLeastThatReads) {
    Font& nastaliq = *Font::Find("Noto Nastaliq Urdu");
    const float drawn = nastaliq.Scale();
    nastaliq.SetScale(0.8f);
    const std::string_view urdu = "\u200Fاپنے دوست سے اس کے سرور کا لنک مانگیں";
    const auto note = [&](float size, float least) {
        return TextStyle{.font = &nastaliq, .size = size, .minSize = size * 0.35f, .wraps = true, .leastSize = least};
    };
    // The size, the least and what it is set at: as far as it makes up for its smaller drawing, and no larger than the
    // least.
    const std::tuple<float, float, float> cases[]{
        {38.f, 36.f, 45.f},
        {32.f, 36.f, 40.f},
        {60.f, 36.f, 60.f},
        {38.f, 0.f, 38.f},
    };
    for (const auto& [size, least, expected] : cases) {
        EXPECT_FLOAT_EQ(Arranged(urdu, note(size, least), {5000.f, 1000.f}).FontSize(), expected) << size << least;
    }
    // The main font's letters are drawn at their size.
    TextStyle latin = note(38.f, 36.f);
    latin.font = nullptr;
    EXPECT_FLOAT_EQ(Arranged("Ask your friend for their link", latin, {5000.f, 1000.f}).FontSize(), 38.f);
    // A label that can't shrink keeps its size, and so does one that keeps its strokes off the text beside it.
    EXPECT_FLOAT_EQ(Arranged(urdu, {.font = &nastaliq, .size = 38.f, .leastSize = 36.f}).FontSize(), 38.f);
    TextStyle inkInside = note(38.f, 36.f);
    inkInside.keepsInkInside = true;
    TextLayout kept;
    kept.SetText(urdu, inkInside);
    EXPECT_FLOAT_EQ(kept.FullSize(), 38.f);

    // It asks its container for the room of the larger size, and shrinks back where there is less.
    TextLayout layout;
    layout.SetText(urdu, note(38.f, 36.f));
    TextLayout larger;
    larger.SetText(urdu, note(45.f, 0.f));
    EXPECT_EQ(layout.PreferredSize(400.f), larger.PreferredSize(400.f));
    const Vector2 oneLine = larger.PreferredSize();
    const TextLayout tight = Arranged(urdu, note(38.f, 36.f), {oneLine.x * 0.9f, oneLine.y});
    EXPECT_LT(tight.FontSize(), 45.f);
    EXPECT_FALSE(tight.Overflows());

    // One line of it at 40 reads as one of 32 would: below the least of 36, it takes two at a larger size.
    TextLayout at40;
    at40.SetText(urdu, {.font = &nastaliq, .size = 40.f});
    const Vector2 room{at40.PreferredSize().x + 1.f, 1000.f};
    const auto wrapped = [&](float below) {
        return Arranged(urdu, {.font = &nastaliq, .size = 50.f, .minSize = 17.f, .wraps = true, .wrapsBelow = below},
                        room);
    };
    EXPECT_EQ(wrapped(36.f).LineCount(), 2);
    EXPECT_GT(wrapped(36.f).FontSize(), 45.f);
    EXPECT_EQ(wrapped(36.f * 0.8f).LineCount(), 1);
    nastaliq.SetScale(drawn);
}

TEST(Font, SearchesTheNewestFallbackFirst) {
    Font& main = Font::Default();
    Font& japanese = *Font::Find("Noto Sans CJK JP");
    Font& chinese = *Font::Find("Noto Sans CJK SC");
    EXPECT_EQ(Font::Find("No Such Family"), nullptr);
    EXPECT_FALSE(main.HasCharacter(U'王'));

    main.InsertFallback(japanese);
    main.InsertFallback(chinese);
    main.InsertFallback(japanese);
    EXPECT_THAT(main.Fallbacks(), ElementsAre(&chinese, &japanese));
    EXPECT_TRUE(main.HasCharacter(U'王'));
    EXPECT_EQ(&main.FontFor(U'王'), &chinese);
    EXPECT_EQ(&main.FontFor(U'a'), &main);
    // The ideographic fonts have Cyrillic too, in their own design; it keeps the one font of the alphabets.
    ASSERT_TRUE(chinese.HasOwnCharacter(U'Ж'));
    EXPECT_EQ(&main.FontFor(U'Ж'), Font::Find("Noto Sans"));

    main.RemoveFallback(chinese);
    EXPECT_EQ(&main.FontFor(U'王'), &japanese);
    main.RemoveFallback(japanese);
}

TEST(DistanceField, MeasuresARingWithItsHole) {
    const std::vector<std::vector<Vector2>> ring{{{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}},
                                                 {{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.25f}}};
    const DistanceField field = DistanceField::Of(ring);
    for (int column = 0; column < field.width / 2; ++column) {
        const float x = (static_cast<float>(field.left + column) + 0.5f) / DistanceField::TexelsPerEm;
        const float expected = 0.5f + std::min(x, 0.25f - x) * DistanceField::ValuePerEm;
        EXPECT_NEAR(field.texels[field.height / 2 * field.width + column] / 255.f, expected, 0.01f) << column;
    }
}

} // namespace
} // namespace Corvel
