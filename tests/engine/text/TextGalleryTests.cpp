/*
 * Renders labels and baked sprites to a picture and checks the result by sampling pixels. Tests
 * put nodes on the fixture's stage, call Shoot once the scene is complete, then read colours back
 * from that picture. The label tests take glyph positions from the label's own layout, so the
 * sample points follow the text instead of being fixed screen positions. A change made to a label
 * after Shoot would not be seen by the pixel checks.
 */
#include "engine/art/Art.h"
#include "engine/canvas/Canvas.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphTexture.h"
#include "engine/text/Label.h"
#include "support/Gallery.h"

#include <cmath>

namespace Corvel {
namespace {

constexpr Color Ink = Color::Hex(0x232A4D);
constexpr Color Gold = Color::Hex(0xFFC233);

class TextGallery : public Gallery {
protected:
    /// A label across the screen, `y` units above its middle. A point of its font size is a pixel.
    Label& Line(float y, std::string_view text, float size = 40.f, float height = 0.6f) {
        // A world canvas a hundredth of a unit to the point, so a font size of 100 is one unit.
        constexpr float PointsPerUnit = 100.f;
        Node& node = Stage().CreateChild("Line");
        node.SetLocalPosition({0.f, y, 0.f});
        node.SetLocalScale(1.f / PointsPerUnit);
        Canvas& canvas = node.Add<Canvas>(CanvasSpace::World);
        canvas.SetReceivesPointer(false);
        // The default height of 0.6 gives a box of 500 by 60 points, which the node's scale turns
        // into 5 by 0.6 units.
        canvas.GetRectTransform().SetSizeDelta(Vector2(5.f, height) * PointsPerUnit);
        Label& label = node.Add<Label>();
        label.SetFontSize(size);
        label.SetText(text);
        return label;
    }

    /// The last picture's pixel at a point of the label.
    Color32 PixelOf(const Label& label, Vector2 point) const {
        // Takes label points, not pixels of the picture: a y of -8 lies 0.08 units below the
        // label's origin.
        return PixelAt(label.Owner().TransformPoint({point, 0.f}));
    }

    // Samples one point at a time and leaves out the far edges, so an area 3 points wide from 0
    // reads x at 0, 1 and 2. An empty area counts 0.
    int CountPixels(const Label& label, const Rect& area, Color color) const {
        int count = 0;
        for (float y = area.y; y < area.YMax(); ++y) {
            for (float x = area.x; x < area.XMax(); ++x) {
                count += Matches(PixelOf(label, {x, y}), color, 12) ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(TextGallery, OutlinesShadowsAndTags) {
    Label& title = Line(3.6f, "PAINT", 170.f);
    title.SetOutline(Ink, 0.1f);
    title.SetShadow(Colors::Red, {0.f, -0.08f});
    Line(2.2f, "Soft shadow", 64.f).SetShadow(Ink, {0.03f, -0.06f}, 0.1f);
    Label& tagged = Line(1.4f, "<color=#FFC233>I</color> <b>bold</b> plain <size=60%>small <size=130%>big");
    Label& priced = Line(0.7f, "50<sprite name=CO> 15<sprite=9> <size=70%><sprite name=XP>200");
    priced.SetOutline(Ink, 0.1f);
    Line(0.f, "<mspace=0.7em>01:11</mspace> <cspace=0.2em>wide</cspace> <noparse><b>");
    // Registered as "Gilded" but asked for as "gilded" below: the gold pixels expected there hold
    // only if case does not matter.
    TextMaterial::Register("Gilded", {.outlineColor = Gold, .outlineWidth = 0.15f});
    Label& gilded = Line(-0.7f, "a <material=gilded>named</material> material");
    Label& wrapped =
        Line(-1.9f, "Close a loop to paint the land inside it, and never let a rival touch your trail.", 60.f, 1.4f);
    wrapped.SetWrapping(true);
    wrapped.SetAutoSize(12.f, 60.f);
    Label& waving = Line(-3.3f, "Waving glyphs", 60.f);
    waving.SetOutline(Ink, 0.1f);
    // Every corner of a quad moves by the same amount, so glyphs shift without bending: index 0
    // stays put, index 1 rises by about 10 points.
    waving.SetGlyphEffect([](int index, const PlacedGlyph&, std::span<CanvasVertex> quad) {
        for (CanvasVertex& corner : quad) {
            corner.position.y += 12.f * std::sin(static_cast<float>(index));
        }
    });
    Line(-4.3f, "The smallest text that a half-size window shows: 18 px", 18.f).SetOutline(Ink, 0.1f);
    Shoot("text-styles");

    // Glyph 2 is the "I" of "PAINT", whose cell centre is sure to lie on its stem.
    const Vector2 stem = title.Layout().Glyphs()[2].cell.Center();
    const float baseline = title.Layout().Glyphs()[2].origin.y;
    EXPECT_TRUE(Matches(PixelOf(title, stem), Colors::White));
    // At size 170 the outline reaches about 17 points below the baseline and the shadow, 13.6
    // lower, about 31. So 8 down is outline, 24 is shadow and 36 is past both.
    EXPECT_TRUE(Matches(PixelOf(title, {stem.x, baseline - 8.f}), Ink));
    EXPECT_TRUE(Matches(PixelOf(title, {stem.x, baseline - 24.f}), Colors::Red));
    EXPECT_TRUE(Matches(PixelOf(title, {stem.x, baseline - 36.f}), Backdrop));
    EXPECT_TRUE(Matches(PixelOf(tagged, tagged.Layout().Glyphs()[0].cell.Center()), Gold));
    EXPECT_GT(CountPixels(priced, priced.Layout().Glyphs()[2].cell, Gold), 100);
    EXPECT_GT(CountPixels(gilded, gilded.Layout().Glyphs()[3].cell, Gold), 50);
    // The union grows wider than the box if any line sticks out at a side, so equal widths mean
    // that the wrapped text fits across. Height is not checked.
    EXPECT_EQ(wrapped.GetRect().Union(wrapped.Layout().Extent()).width, wrapped.GetRect().width);
}

TEST_F(TextGallery, OutlinedWordsStayApartAcrossColourRuns) {
    Label& title = Line(0.f, "<color=#2AF71B>1</color> <color=#FFFFFF>Online</color>", 120.f);
    title.SetOutline(Ink, 0.105f);
    Shoot("text-outlined-words");

    // Along the middle of the line, the sea shows between the two words' outlines for a fair share of a space.
    const auto glyphs = title.Layout().Glyphs();
    // 42 points above the baseline, at a size of 120.
    const float y = glyphs[0].origin.y + 0.35f * 120.f;
    int gap = 0;
    for (float x = glyphs[0].cell.Center().x; x < glyphs[2].cell.Center().x; ++x) {
        gap += Matches(PixelOf(title, {x, y}), Backdrop, 12) ? 1 : 0;
    }
    // More than 18 of the sampled points must show the backdrop.
    EXPECT_GT(static_cast<float>(gap), 0.15f * 120.f);
}

TEST_F(TextGallery, Scripts) {
    std::vector<Label*> labels;
    for (const char* text :
         {"مرحبا بالعالم 123", "Mika: שלום עולם!", "สวัสดีชาวโลก ที่นี่", "안녕하세요 민준", "こんにちは、世界",
          "नमस्ते दुनिया क्षत्रिय", "ওহে বিশ্ব", "Привет Ελένη", "Tiếng Việt, Ça ø Łódź", "ნინო தமிழ்"}) {
        // The list's size before the push sets the row: ten texts run from 4.1 down to -4.
        labels.push_back(&Line(4.1f - 0.9f * static_cast<float>(labels.size()), text, 46.f));
        labels.back()->SetOutline(Ink, 0.1f);
    }
    Shoot("text-scripts");
    for (const Label* label : labels) {
        EXPECT_GT(CountPixels(*label, label->Layout().Extent(), Colors::White), 800) << label->Text();
    }
}

TEST_F(TextGallery, ALabelOutlivesAFullGlyphTexture) {
    Line(0.f, "Still here");
    // Kept by value, so that the second shot cannot change it.
    const Bitmap before = Shoot("text-before-overflow");

    const Font& ideographs = *Font::Find("Noto Sans CJK SC");
    int clearings = 0;
    GlyphTextureCleared().Subscribe(&Stage(), [&] { ++clearings; });
    // Asks for up to 2000 new glyph images and stops at the first clearing.
    for (std::uint32_t glyph = 10'000; glyph < 12'000 && clearings == 0; ++glyph) {
        FindGlyphImage(ideographs, glyph);
    }
    // Without a clearing the comparison below would prove nothing.
    ASSERT_EQ(clearings, 1);

    const Bitmap& after = Shoot("text-after-overflow");
    // Pictures of different lengths fail too, not only differing pixels.
    EXPECT_TRUE(
        std::ranges::equal(before.pixels, after.pixels, [](Color32 a, Color32 b) { return bool(Matches(a, b)); }));
}

TEST_F(TextGallery, BakedArtIsUprightAndFoundByName) {
    const auto show = [&](std::string_view name, Vector2 at) {
        Node& node = Stage().CreateChild(std::string(name));
        node.SetPosition2D(at);
        node.Add<SpriteRenderer>().SetSprite(Art::Get(name));
    };
    show("flags/de", {0.f, 3.f});
    show("chests/epic", {0.f, 0.f});
    show("trophy", {-1.f, -3.f});
    show("particles/splat", {1.2f, -3.f});
    Shoot("art");

    // Samples 0.3 above and below the flag's centre: drawn upside down, black and yellow would
    // trade places.
    EXPECT_TRUE(Matches(PixelAt(0.f, 3.3f), Colors::Black));
    EXPECT_TRUE(Matches(PixelAt(0.f, 2.7f), Colors::Yellow, 60));
    EXPECT_TRUE(Matches(PixelAt(1.2f, -3.f), Colors::White));
    EXPECT_FALSE(Art::Get("unicorn-on-a-bicycle"));
    // Must follow the lookup above, which raises the error that carries the missing name.
    EXPECT_TRUE(TakeError("unicorn-on-a-bicycle"));
}

} // namespace
} // namespace Corvel
