#include "engine/platform/Locale.h"
#include "engine/text/Localization.h"
#include "engine/text/NumberText.h"
#include "support/VisualOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace Corvel {
namespace {

class NumberTextTest : public testing::Test {
protected:
    ~NumberTextTest() override {
        Localization::SetCurrentLanguage("English");
        Locale::Override("");
    }

    /// A player of that language in its country.
    static void Play(std::string_view language, std::string_view locale) {
        Localization::SetCurrentLanguage(language);
        Locale::Override(locale);
    }
};

TEST_F(NumberTextTest, EachLanguageWritesLargeAmountsWithItsOwnShortWords) {
    struct Case {
        std::string_view language;
        std::string_view locale;
        std::string_view thousands; // 1,234
        std::string_view millions;  // 1,500,000
        std::string_view separated; // 12,345 whole
    };
    const Case cases[] = {
        {"English", "en_US", "1.2K", "1.5M", "12,345"},
        {"Arabic", "ar_EG", "1.2\u00A0ألف", "1.5\u00A0مليون", "12,345"},
        {"Hebrew", "he_IL", "\u200F1.2 אלף", "\u200F1.5 מיליון", "12,345"},
        {"Thai", "th_TH", "1.2 พัน", "1.5 ล้าน", "12,345"},
        {"Farsi", "fa_IR", "1.2\u00A0هزار", "1.5\u00A0میلیون", "12,345"},
        {"Urdu", "ur_PK", "1.2\u00A0ہزار", "15\u00A0لاکھ", "12,345"},
        {"Hindi", "hi_IN", "1.2\u00A0हज़ार", "15\u00A0लाख", "12,345"},
        {"Russian", "ru_RU", "1,2\u00A0тыс.", "1,5\u00A0млн", "12\u00A0345"},
        {"Polish", "pl_PL", "1,2\u00A0tys.", "1,5\u00A0mln", "12\u00A0345"},
        {"German", "de_DE", "1234", "1,5\u00A0Mio.", "12.345"},
        {"Japanese", "ja_JP", "1234", "150万", "12,345"},
    };
    for (const Case& expected : cases) {
        Play(expected.language, expected.locale);
        EXPECT_EQ(NumberText::Compact(1234, 1), expected.thousands) << expected.language;
        EXPECT_EQ(NumberText::Compact(1'500'000, 1), expected.millions) << expected.language;
        EXPECT_EQ(NumberText::Whole(12'345), expected.separated) << expected.language;
    }
}

TEST_F(NumberTextTest, TheDigitsAfterThePointComeFromTheShortenedPart) {
    Locale::Override("en_US");
    const auto currency = [](double shown) { return shown - static_cast<int>(shown) < 0.1 ? 0 : 2; };
    EXPECT_EQ(NumberText::Compact(1500, currency), "1.50K");
    EXPECT_EQ(NumberText::Compact(2'000'000, currency), "2M");
    // Rounding that reaches a thousand of the unit is written in the next one.
    EXPECT_EQ(NumberText::Compact(999'999, [](double) { return 0; }), "1M");
    // Unless the unit is given: then the rounding stays in it, and below a thousand of it nothing changes.
    EXPECT_EQ(NumberText::CompactIn(999'999, 1, 2), "1000K");
    EXPECT_EQ(NumberText::CompactIn(999'960'000, 2, 1), "1000M");
    EXPECT_EQ(NumberText::CompactIn(1'500, 1, 2), "1.5K");
    EXPECT_EQ(NumberText::CompactIn(999'999, 0, 2), "1M");
    Play("Hindi", "hi_IN");
    EXPECT_EQ(NumberText::Compact(1'500'000, currency), "15\u00A0लाख");
    Play("Russian", "ru_RU");
    EXPECT_EQ(NumberText::Compact(1500, currency), "1,50\u00A0тыс.");
}

// A sign at a number's end keeps its side in an interface that reads from the right, alone or inside a sentence.
TEST_F(NumberTextTest, SignsKeepTheirSideOfTheNumberInEveryDirection) {
    Locale::Override("en_US");
    for (const std::string_view language : {"English", "Arabic", "Hebrew", "Farsi", "Urdu"}) {
        Localization::SetCurrentLanguage(language);
        const bool fromTheRight = Localization::IsRightToLeft();
        EXPECT_EQ(VisualOrder(NumberText::AtLeast(70), fromTheRight), "70+") << language;
        EXPECT_EQ(VisualOrder(NumberText::Signed(5), fromTheRight), "+5") << language;
        EXPECT_EQ(VisualOrder(NumberText::Signed(-1200), fromTheRight), "-1,200") << language;
        EXPECT_EQ(VisualOrder(NumberText::Times(2), fromTheRight), "x2") << language;
        EXPECT_EQ(VisualOrder(NumberText::Times(1.5), fromTheRight), "x1.5") << language;
        // A discount: the minus before the share (it stood at the share's other end from the right, "30%-").
        const std::string discount = VisualOrder(Locale::FormatPercent(-30), fromTheRight);
        EXPECT_EQ(discount.substr(0, 3), "-30") << language << ": " << discount;
        EXPECT_EQ(VisualOrder(Locale::FormatPercent(30), fromTheRight), discount.substr(1)) << language;
        if (fromTheRight) {
            // Inside a sentence of the language: the number and its sign stay together, in their order.
            const std::string inSentence = VisualOrder("\u200Fאב " + NumberText::Signed(30) + " גד", fromTheRight);
            EXPECT_NE(inSentence.find("+30"), std::string::npos) << language << ": " << inSentence;
        }
    }
    Play("German", "de_DE");
    EXPECT_EQ(NumberText::Times(1.5), "x1,5");
    EXPECT_EQ(NumberText::Signed(-12'345), "-12.345");
    EXPECT_EQ(NumberText::Signed(0), "0");
}

} // namespace
} // namespace Corvel
