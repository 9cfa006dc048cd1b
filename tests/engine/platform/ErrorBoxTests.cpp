#include "engine/platform/window/ErrorBox.h"
#include "engine/text/Font.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace Corvel {
namespace {

constexpr Color32 Ink(0x23, 0x2A, 0x4D);

struct Script {
    const char* language;
    std::string text;
    const char* fallback;
    bool isRightToLeft;
};

const Script Scripts[]{
    {"English", "Corvel cannot go on, as its file assets/art/index.txt is missing or damaged. Reinstall the game.",
     nullptr, false},
    {"Arabic",
     "\u200Fلا يستطيع Corvel المتابعة، لأن ملفه \u2066assets/art/index.txt\u2069 مفقود أو تالف. أعد تثبيت اللعبة.",
     "Noto Sans Arabic", true},
    {"Hebrew", "\u200FCorvel לא יכול להמשיך, כי הקובץ שלו חסר או פגום. התקינו את המשחק מחדש.", "Noto Sans Hebrew",
     true},
    {"Urdu", "\u200FCorvel جاری نہیں رہ سکتا، کیونکہ اس کی فائل غائب یا خراب ہے۔ گیم دوبارہ انسٹال کریں۔",
     "Noto Nastaliq Urdu", true},
    {"Japanese",
     "Corvel を続行できません。ファイルが見つからないか、壊れています。ゲームを再インストールしてください。",
     "Noto Sans CJK JP", false},
    {"Hindi", "Corvel आगे नहीं चल सकता, क्योंकि उसकी फ़ाइल गायब है या ख़राब है। गेम फिर से इंस्टॉल करें।", "Noto Sans Devanagari",
     false},
    {"Thai", "Corvel ทำงานต่อไม่ได้ เพราะไฟล์ของเกมหายไปหรือเสียหาย ติดตั้งเกมใหม่อีกครั้ง", "Noto Sans Thai", false},
};

ErrorMessage MessageIn(const Script& script, std::string button = "OK") {
    ErrorMessage message{.text = script.text, .button = std::move(button), .isRightToLeft = script.isRightToLeft};
    message.font = &Font::Default();
    if (script.fallback) {
        Font* fallback = Font::Find(script.fallback);
        EXPECT_NE(fallback, nullptr) << script.fallback;
        if (fallback) {
            message.fallbacks.push_back(fallback);
        }
    }
    return message;
}

bool IsInk(Color32 pixel) {
    return std::abs(pixel.r - Ink.r) + std::abs(pixel.g - Ink.g) + std::abs(pixel.b - Ink.b) < 24;
}

/// The rows and columns of the message's ink, which is the only ink between the title and the button's tray.
struct InkSpan {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    int pixels = 0;
};

std::optional<InkSpan> MessageInk(const Bitmap& picture, const ErrorBox& box) {
    std::optional<InkSpan> span;
    const int trayTop = static_cast<int>(box.ButtonArea().y) - 16;
    for (int y = 0; y < trayTop; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The title's outline is ink too, on its band.
            if (y < 60 || !IsInk(picture.At(x, y))) {
                continue;
            }
            if (!span) {
                span = InkSpan{y, y, x, x, 0};
            }
            span->bottom = y;
            span->left = std::min(span->left, x);
            span->right = std::max(span->right, x);
            ++span->pixels;
        }
    }
    return span;
}

// Each script is shaped with its own font, drawn in full, and laid out from the side that it reads from: the icon
// at the message's start, the button at its end.
TEST(ErrorBox, DrawsEveryScriptWholeAndOnTheSideItReadsFrom) {
    for (const Script& script : Scripts) {
        const ErrorBox box(MessageIn(script));
        const Bitmap picture = box.Draw();
        ASSERT_EQ(picture.width, box.Width()) << script.language;
        ASSERT_EQ(picture.height, box.Height()) << script.language;
        EXPECT_LE(box.Width(), 600) << script.language;

        for (const PlacedGlyph& glyph : box.Message().Glyphs()) {
            ASSERT_NE(glyph.font, nullptr) << script.language;
            EXPECT_NE(glyph.id, 0u) << script.language << ": a letter without a glyph at " << glyph.byteOffset;
        }
        if (script.fallback) {
            EXPECT_TRUE(std::ranges::any_of(box.Message().Glyphs(), [&](const PlacedGlyph& glyph) {
                return glyph.font == Font::Find(script.fallback);
            })) << script.language;
        }

        const std::optional<InkSpan> ink = MessageInk(picture, box);
        ASSERT_TRUE(ink) << script.language;
        EXPECT_GT(ink->pixels, 1500) << script.language;
        // Nothing of it is cut by the title's band or the button's tray.
        EXPECT_GT(ink->top, 64) << script.language;
        EXPECT_LT(ink->bottom, static_cast<int>(box.ButtonArea().y) - 18) << script.language;

        const float middle = static_cast<float>(box.Width()) / 2.f;
        const Rect extent = box.Message().Extent();
        if (script.isRightToLeft) {
            EXPECT_LT(box.ButtonArea().Center().x, middle) << script.language;
            EXPECT_GT(static_cast<float>(ink->right), extent.XMax() - 6.f) << script.language;
            EXPECT_LT(extent.XMax(), static_cast<float>(box.Width()) - 60.f) << "the icon stands right of the text";
        } else {
            EXPECT_GT(box.ButtonArea().Center().x, middle) << script.language;
            EXPECT_LT(static_cast<float>(ink->left), extent.x + 6.f) << script.language;
            EXPECT_GT(extent.x, 60.f) << "the icon stands left of the text";
        }
    }
}

float XOf(const TextLayout& layout, std::uint32_t byteOffset) {
    const auto found = std::ranges::find(layout.Glyphs(), byteOffset, &PlacedGlyph::byteOffset);
    EXPECT_NE(found, layout.Glyphs().end()) << byteOffset;
    return found == layout.Glyphs().end() ? 0.f : found->origin.x;
}

// What a script's shaping does is done: letters join and form ligatures, vowel signs move before their consonant,
// marks stack, and a text that reads from the right is not drawn reversed.
TEST(ErrorBox, ShapesAsTheScriptWrites) {
    const ErrorBox lamAlef(MessageIn({"Arabic", "\u200Fلا", "Noto Sans Arabic", true}));
    EXPECT_EQ(lamAlef.Message().Glyphs().size(), 2u) << "the mark and one ligature";

    const ErrorBox hebrew(MessageIn({"Hebrew", "אבג", "Noto Sans Hebrew", true}));
    EXPECT_GT(XOf(hebrew.Message(), 0), XOf(hebrew.Message(), 2));
    EXPECT_GT(XOf(hebrew.Message(), 2), XOf(hebrew.Message(), 4));

    // "कि": the sign of i, written after the consonant, stands before it.
    const ErrorBox ka(MessageIn({"Hindi", "क", "Noto Sans Devanagari", false}));
    const ErrorBox hindi(MessageIn({"Hindi", "कि", "Noto Sans Devanagari", false}));
    ASSERT_EQ(hindi.Message().Glyphs().size(), 2u);
    EXPECT_NE(hindi.Message().Glyphs()[0].id, ka.Message().Glyphs()[0].id);
    EXPECT_EQ(hindi.Message().Glyphs()[1].id, ka.Message().Glyphs()[0].id);

    // "ที่": the vowel and the tone mark stand over the consonant, taking no room of their own.
    const ErrorBox thai(MessageIn({"Thai", "ที่", "Noto Sans Thai", false}));
    ASSERT_EQ(thai.Message().Glyphs().size(), 3u);
    EXPECT_NEAR(thai.Message().Glyphs()[1].cell.width, 0.f, 0.5f);
    EXPECT_NEAR(thai.Message().Glyphs()[2].cell.width, 0.f, 0.5f);

    // A label in the script of its language, on the button.
    const ErrorBox arabic(MessageIn(Scripts[1], "حسنًا"));
    for (const PlacedGlyph& glyph : arabic.ButtonLabel().Glyphs()) {
        EXPECT_EQ(glyph.font, Font::Find("Noto Sans Arabic"));
    }
}

TEST(ErrorBox, TheButtonAnswersThePointer) {
    const ErrorBox box(MessageIn(Scripts[0]));
    const Rect& button = box.ButtonArea();
    const int x = static_cast<int>(button.x + 10.f);
    const int y = static_cast<int>(button.Center().y);
    EXPECT_TRUE(box.IsOnButton(static_cast<int>(button.Center().x), y));
    EXPECT_FALSE(box.IsOnButton(static_cast<int>(button.x) - 4, y));
    EXPECT_FALSE(box.IsOnButton(static_cast<int>(button.Center().x), static_cast<int>(button.y) - 4));

    const Bitmap up = box.Draw(ErrorBox::ButtonState::Up);
    const Bitmap hovered = box.Draw(ErrorBox::ButtonState::Hovered);
    const Bitmap pressed = box.Draw(ErrorBox::ButtonState::Pressed);
    EXPECT_NE(up.At(x, y), hovered.At(x, y));
    // Pressed, the face sinks onto its lip, and the lip's last row shows the face.
    const int middle = static_cast<int>(button.Center().x);
    const int lip = static_cast<int>(button.YMax()) - 3;
    EXPECT_NE(pressed.At(middle, lip), hovered.At(middle, lip));
    // The rest of the box stays as it was.
    EXPECT_EQ(up.At(4, 4), pressed.At(4, 4));
}

} // namespace
} // namespace Corvel
