/*
 * Draws canvas scenes, shoots each one as a named picture, and checks chosen pixels and the
 * renderer's draw and triangle counts. Graphics stand in numbered cells of a grid, and Shows
 * compares a point given relative to a cell's corner with an expected colour. Pixels and
 * Rendering::Stats() describe the latest shot, so a test calls Shoot before it checks and saves
 * any count that it wants to compare with a later shot.
 */
#include "engine/art/Art.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/canvas/effects/Mask.h"
#include "engine/canvas/effects/OutlineEffect.h"
#include "engine/canvas/effects/RectMask.h"
#include "engine/canvas/effects/ShineEffect.h"
#include "engine/render/Rendering.h"
#include "engine/render/Sprite.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/text/Label.h"
#include "support/CanvasFixture.h"
#include "support/Gallery.h"

namespace Corvel {
namespace {

using Colors::Black;
using Colors::Green;
using Colors::Red;
using Colors::White;

class CanvasGallery : public CanvasFixture<Gallery> {
protected:
    /// Cells of 100 x 100, four to a row from the bottom left.
    Image& AddCell(int index, Color color = White) {
        return AddImage(_root, Rect::FromMinSize(Corner(index), Vector2{100.f}), color);
    }

    testing::AssertionResult Shows(int cell, Vector2 point, Color color, int tolerance = 3) const {
        // Adding half a pixel aims at the pixel's centre, away from the border between two, where
        // rounding could pick either.
        return Matches(PixelAt(View().ScreenToWorldPoint({Corner(cell) + point + 0.5f, 1.f})), color, tolerance);
    }

    /// Green, in a red border of 4 pixels.
    static Ref<Texture> FramedTexture() {
        Bitmap picture(16, 16, Red);
        for (int y = 4; y < 12; ++y) {
            std::fill_n(&picture.At(4, y), 8, Color32(Green));
        }
        return MakeRef<Texture>(picture);
    }

private:
    // Cells are 128 apart, which leaves gaps of 28. The integer division gives the row: cell 5 is
    // column 1, row 1, with its corner at (156, 156).
    static Vector2 Corner(int cell) { return 28.f + 128.f * Vector2(cell % 4, cell / 4); }
};

TEST_F(CanvasGallery, ShapesSpritesAndFills) {
    // The last argument gives the sprite borders of 4 pixels, which keep their size when the
    // sprite is stretched over a larger cell.
    const auto framed =
        MakeRef<Sprite>(FramedTexture(), Rect{0.f, 0.f, 16.f, 16.f}, Vector2{0.5f}, 100.f, Vector4{4.f});
    const auto fill = [](Image& image, FillMethod method, float amount) {
        image.SetFillMethod(method);
        image.SetFillAmount(amount);
    };
    AddCell(0).SetBox(RoundedBox{.topRadius = 40.f});
    AddCell(1).SetBox(RoundedBox::Border(20.f, 10.f));
    AddCell(2, Black).SetBox(RoundedBox::Blurred(20.f, 12.f));
    Image& ring = AddCell(3);
    ring.SetBox(RoundedBox::Border(RoundedBox::Round, 16.f));
    fill(ring, FillMethod::Clockwise, 0.6f);
    AddCell(4).SetSprite(framed);
    fill(AddCell(5), FillMethod::FromBottom, 0.3f);
    fill(AddCell(6), FillMethod::CounterClockwise, 0.4f);
    auto& raw = AddRect(AddCell(7).Owner(), {0.f, 0.f, 100.f, 100.f}).Owner().Add<RawImage>();
    raw.SetTexture(FramedTexture());
    raw.SetUvRect({0.f, 0.f, 0.5f, 0.5f});
    Image& coin = AddCell(8);
    coin.SetSprite(Art::Get("coin"));
    fill(coin, FillMethod::Clockwise, 0.7f);
    // Covers the places of cells 9 to 11: the corner is that of cell 9, and the width is three
    // cells and two gaps.
    AddRect(_root, {156.f, 284.f, 356.f, 100.f}).Owner().Add<Label>().SetText("One draw");
    Shoot("canvas-images");

    EXPECT_TRUE(Shows(0, {3, 3}, White));
    EXPECT_TRUE(Shows(0, {3, 96}, Backdrop));
    EXPECT_TRUE(Shows(1, {5, 50}, White));
    EXPECT_TRUE(Shows(1, {12, 50}, Backdrop));
    // A blurred box is at half strength on its nominal edge; the wider tolerance allows for the
    // slope there.
    EXPECT_TRUE(Shows(2, {0, 50}, Lerp(Backdrop, Black, 0.5f), 12));
    // The clockwise fill starts at the top, so the right side lies at 0.25 of the turn, within the
    // 0.6, and the left at 0.75, beyond it.
    EXPECT_TRUE(Shows(3, {92, 50}, White));
    EXPECT_TRUE(Shows(3, {8, 50}, Backdrop));
    EXPECT_TRUE(Shows(4, {1, 50}, Red));
    // Tells slicing from stretching: a border scaled with the cell would be 25 wide and still red
    // at 14.
    EXPECT_TRUE(Shows(4, {14, 50}, Green));
    EXPECT_TRUE(Shows(5, {50, 28}, White));
    EXPECT_TRUE(Shows(5, {50, 32}, Backdrop));
    // Measured counter-clockwise from the top, (3, 10) lies at about 0.36 of the turn and is
    // filled by 0.4, while (45, 3) lies at about 0.48 and is not.
    EXPECT_TRUE(Shows(6, {3, 10}, White));
    EXPECT_TRUE(Shows(6, {45, 3}, Backdrop));
    // The quarter of the texture fills the cell, so 90 maps to 0.45 of the texture, pixel 7, which
    // is green. With the whole texture it would be pixel 14, in the red border.
    EXPECT_TRUE(Shows(7, {90, 90}, Green));
}

// Each draw's shader leaves out the kinds that it does not hold, so that a software renderer does not pay for them.
TEST_F(CanvasGallery, SmallGraphicsShareADrawAndLargerOnesOfAnotherKindTakeTheirOwn) {
    AddImage(_root, {20.f, 20.f, 250.f, 200.f}, Black).SetBox(RoundedBox::Corners(30.f));
    const auto framed = MakeRef<Sprite>(FramedTexture());
    for (int index = 0; index < 8; ++index) {
        const float left = 40.f + 60.f * static_cast<float>(index);
        AddImage(_root, {left, 100.f, 40.f, 40.f}).SetSprite(framed);
        AddImage(_root, {left, 160.f, 40.f, 40.f}, Red).SetBox(RoundedBox::Corners(8.f));
    }
    AddRect(_root, {20.f, 400.f, 500.f, 60.f}).Owner().Add<Label>().SetText("Glyphs alone");
    Shoot("canvas-kinds");

    // The large box, the sixteen small graphics together, and the label. A draw for each small
    // one, or all kinds merged into one, would change the count.
    EXPECT_EQ(Rendering::Stats().draws, 3);
    const auto shows = [&](Vector2 point, Color color) {
        return Matches(PixelAt(View().ScreenToWorldPoint({point + 0.5f, 1.f})), color);
    };
    EXPECT_TRUE(shows({150.f, 50.f}, Black));
    EXPECT_TRUE(shows({22.f, 218.f}, Backdrop)) << "the rounded corner";
    EXPECT_TRUE(shows({60.f, 120.f}, Green));
    EXPECT_TRUE(shows({42.f, 120.f}, Red));
    EXPECT_TRUE(shows({60.f, 180.f}, Red));
    EXPECT_TRUE(shows({480.f, 120.f}, Green));
    EXPECT_TRUE(shows({480.f, 180.f}, Red));
}

TEST_F(CanvasGallery, GroupsMasksAndEffects) {
    const Rect overflowing{-12.f, -12.f, 124.f, 124.f};
    // The group's own graphic fades with it, so black at half alpha ends midway between backdrop
    // and black.
    AddCell(0, Black).Owner().Add<CanvasGroup>().SetAlpha(0.5f);
    AddCell(1, Red).Owner().Add<CanvasGroup>().SetGreyness(1.f);
    Node& clipped = AddCell(2, Colors::Clear).Owner();
    // The cell's own graphic is clear, so what shows is the overflowing red child, cut to the
    // cell's area and its rounded corners.
    clipped.Add<RectMask>().SetCornerRadius(30.f);
    AddImage(clipped, overflowing, Red);
    Image& stencil = AddCell(3);
    stencil.SetBox(RoundedBox::Border(RoundedBox::Round, 30.f));
    // Nested masks: the hidden ring limits the red half, and the red half in turn limits the green
    // child, which reaches beyond both.
    stencil.Owner().Add<Mask>(/*showsGraphic=*/false);
    Image& half = AddImage(stencil.Owner(), {0.f, 0.f, 50.f, 100.f}, Red);
    half.Owner().Add<Mask>();
    AddImage(half.Owner(), {-12.f, 50.f, 124.f, 62.f}, Green);
    AddCell(4).Owner().Add<GradientEffect>(Red, Green);
    Image& outlined = AddCell(5);
    outlined.SetSprite(Art::Get("star"));
    outlined.Owner().Add<OutlineEffect>(White, 6.f);
    // With no width and an offset, the effect acts as a drop shadow: a copy 8 to the right and 8
    // down, which is why black shows at x = 104, outside the cell.
    AddCell(6).Owner().Add<OutlineEffect>(Black, 0.f, Vector2{8.f, -8.f});
    AddCell(7, Black)
        .Owner()
        .Add<ShineEffect>(ShineSettings{.strength = 1.f, .playsOnEnable = false})
        .SetProgress(0.5f);
    AddCell(8).Owner().SetLocalEulerAngles({0.f, 60.f, 0.f});
    Shoot("canvas-effects");

    EXPECT_TRUE(Shows(0, {50, 50}, Lerp(Backdrop, Black, 0.5f)));
    EXPECT_TRUE(Shows(1, {50, 50}, Color{0.3f, 0.3f, 0.3f}));
    EXPECT_TRUE(Shows(2, {2, 50}, Red));
    EXPECT_TRUE(Shows(2, {-3, 50}, Backdrop));
    EXPECT_TRUE(Shows(2, {2, 2}, Backdrop));
    EXPECT_TRUE(Shows(3, {15, 40}, Red));
    EXPECT_TRUE(Shows(3, {15, 60}, Green));
    // About 7 from the centre, in the ring's hole, whose radius is 20. The next point is within
    // the ring's band and under the green child, but outside the red half that masks it.
    EXPECT_TRUE(Shows(3, {45, 55}, Backdrop));
    EXPECT_TRUE(Shows(3, {85, 60}, Backdrop));
    EXPECT_TRUE(Shows(4, {50, 99}, Red));
    EXPECT_TRUE(Shows(4, {50, 0}, Green));
    EXPECT_TRUE(Shows(6, {104, 50}, Black));
    EXPECT_TRUE(Shows(7, {50, 50}, White));
    EXPECT_TRUE(Shows(7, {5, 95}, Black));
    // Turned by 60 degrees about its upright axis, the cell shows half its width, from 25 to 75,
    // so 20 is left bare.
    EXPECT_TRUE(Shows(8, {20, 50}, Backdrop));
}

TEST_F(CanvasGallery, OtherRenderersSortBetweenTheLayersOfACameraCanvas) {
    _canvas.SetCamera(View());
    AddImage(_root, {120.f, 330.f, 300.f, 300.f}, White);
    auto& lifted = AddImage(_root, {270.f, 380.f, 100.f, 200.f}, Black).Owner().Add<Canvas>();
    // Without the override the nested canvas would sort with its parent; order 2 puts it above the
    // sprite's 1, which itself lies above the outer canvas.
    lifted.SetOverrideSorting(true);
    lifted.SetSortingOrder(2);
    auto& between = Stage().Add<SpriteRenderer>();
    between.SetSprite(MakeRef<Sprite>(FramedTexture()));
    between.SetSortingOrder(1);
    Stage().SetLocalScale(10.f);
    Shoot("canvas-sorting");

    // From left to right: the outer canvas alone, the sprite over it, and the lifted image over
    // the sprite. That image begins at the middle of the view, so the points just left and right
    // of zero tell the last two apart.
    EXPECT_TRUE(Matches(PixelAt(-1.2f, 0.f), White));
    EXPECT_TRUE(Matches(PixelAt(-0.2f, 0.f), Green));
    EXPECT_TRUE(Matches(PixelAt(0.2f, 0.f), Black));
}

TEST_F(CanvasGallery, AnotherShaderKeepsItsPlaceItsTextureAndItsMask) {
    // Swaps red and green, so a pixel that came through this shader can be told from one drawn by
    // the standard one.
    const auto swapped = MakeRef<Shader>("swapped", R"(
#include "canvas_common.glsl"
#ifndef VERTEX
void main() { fragColor = CanvasFinish(texture(_MainTex, vUv).grba); }
#endif
)");
    Node& clipped = AddCell(0).Owner();
    clipped.Add<RectMask>();
    auto& raw = AddRect(clipped, {10.f, 0.f, 100.f, 100.f}).Owner().Add<RawImage>();
    raw.SetTexture(FramedTexture());
    raw.SetMaterial(MakeRef<Material>(swapped));
    AddImage(clipped, {0.f, 0.f, 100.f, 10.f}, Black);
    Shoot("canvas-material");

    // The texture's green middle appears red through the swapped channels, which proves both the
    // shader and its texture.
    EXPECT_TRUE(Shows(0, {60, 50}, Red));
    EXPECT_TRUE(Shows(0, {60, 5}, Black));
    // The raw image reaches to 110, so backdrop at 105 shows that the mask still cuts it under the
    // other material.
    EXPECT_TRUE(Shows(0, {105, 50}, Backdrop));
    // The other material splits the canvas: the cell before it, the raw image, and the black strip
    // after it. Merging the first and last would put the strip behind the image.
    EXPECT_EQ(Rendering::Stats().draws, 3);
}

/// Sets a value that no canvas shader reads on one corner, which a band of corners between them could not carry: the
/// graphic is drawn as its whole quad.
class WholeQuad final : public MeshEffect {
public:
    void ModifyMesh(CanvasMesh& mesh) override { mesh.Vertices().front().extra.x = 1.f; }
};

// A border's middle takes no colour, so its mesh leaves it out; every pixel shows as the whole quad drew it.
TEST_F(CanvasGallery, ABorderIsDrawnAsTheBandAroundItsMiddleAndShowsAsTheWholeBoxDid) {
    std::vector<Handle<Node>> borders;
    // Remembers each border's node for the second shot, and returns the image so that a call can
    // go on to turn or shade it.
    const auto add = [&](const Rect& area, const RoundedBox& box, Color color) -> Image& {
        Image& image = AddImage(_root, area, color);
        image.SetBox(box);
        borders.emplace_back(image.Owner());
        return image;
    };
    // Soft, as a glow round the screen's edge that reaches beyond it; sharp and thin; rounder at the top than at the
    // bottom; turned in the canvas's plane; shaded from one colour to another; half see-through over another.
    add({-60.f, -60.f, 660.f, 1080.f}, {.topRadius = 90.f, .bottomRadius = 90.f, .stroke = 120.f, .softness = 40.f},
        Green.WithAlpha(0.6f));
    add({40.f, 40.f, 220.f, 160.f}, RoundedBox::Border(0.f, 2.f), White);
    add({300.f, 40.f, 200.f, 300.f}, {.topRadius = 40.f, .bottomRadius = 10.f, .stroke = 14.f, .softness = 3.f}, Red);
    add({100.f, 400.f, 300.f, 180.f}, RoundedBox::Border(24.f, 20.f), Black)
        .Owner()
        .SetLocalEulerAngles({0.f, 0.f, 30.f});
    add({60.f, 660.f, 420.f, 220.f}, RoundedBox::Border(30.f, 36.f), White).Owner().Add<GradientEffect>(Red, Green);
    add({80.f, 700.f, 380.f, 140.f}, RoundedBox::Border(12.f, 10.f), Black.WithAlpha(0.5f));
    // Pills, whose corners meet across their middle: a row's rim, lying and standing.
    add({40.f, 880.f, 460.f, 60.f}, RoundedBox::Border(RoundedBox::Round, 6.f), Red);
    add({480.f, 360.f, 50.f, 300.f}, RoundedBox::Border(RoundedBox::Round, 5.f), White);
    // Held by value, so that the second shot cannot change the picture it is compared with.
    const Bitmap bands = Shoot("canvas-bands");
    // Read before the next shot, which replaces the statistics.
    const int bandTriangles = Rendering::Stats().triangles;

    for (const Handle<Node>& border : borders) {
        // The effect goes onto the very same nodes, so the two pictures differ in their meshes and
        // in nothing else.
        border->Add<WholeQuad>();
    }
    const Bitmap& whole = Shoot("canvas-bands-whole");
    // Eight quads are 16 triangles against 2 for a whole quad, hence 14 more per border.
    EXPECT_EQ(bandTriangles, Rendering::Stats().triangles + static_cast<int>(borders.size()) * 14)
        << "each border drew the eight quads round its middle";
    // Stops the test on a mismatch, since the loop below indexes both pictures by the size of the
    // first.
    ASSERT_EQ(bands.pixels.size(), whole.pixels.size());
    int differing = 0;
    for (std::size_t pixel = 0; pixel < bands.pixels.size(); ++pixel) {
        differing += Matches(bands.pixels[pixel], whole.pixels[pixel], /*tolerance=*/1) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0);
}

// A highlight held at nothing between its pulses is left out of the draws, and shows again once it has a colour.
TEST_F(CanvasGallery, AGraphicWhollyTransparentIsNotDrawnUntilItShows) {
    AddCell(0, Red);
    Image& glow = AddImage(_root, {0.f, 0.f, 600.f, 1000.f}, White.WithAlpha(0.f));
    glow.SetBox(RoundedBox::Blurred(RoundedBox::Round, 14.f));
    Shoot("canvas-clear");
    const int shownTriangles = Rendering::Stats().triangles;
    EXPECT_TRUE(Shows(0, {50, 50}, Red));
    EXPECT_TRUE(Shows(1, {50, 50}, Backdrop));

    // Switching the glow off gives the count without it; an equal count proves that the
    // transparent glow added none.
    glow.Owner().SetActive(false);
    Shoot("canvas-clear");
    EXPECT_EQ(Rendering::Stats().triangles, shownTriangles) << "the clear glow drew no triangle";

    glow.Owner().SetActive(true);
    // A change of alpha alone has to bring the graphic back, although nothing was drawn for it
    // before.
    glow.SetAlpha(0.5f);
    Shoot("canvas-clear");
    EXPECT_GT(Rendering::Stats().triangles, shownTriangles);
    // Cell 1 holds no image here, so its centre shows the glow over the bare backdrop.
    EXPECT_TRUE(Shows(1, {50, 50}, Lerp(Backdrop, White, 0.5f), 8));
}

TEST_F(CanvasGallery, EveryKindOfChangeReachesTheNextPicture) {
    Image& first = AddCell(0, Red);
    Image& second = AddCell(1, Green);
    // A first picture is taken so that the changes below meet a canvas that has already been
    // drawn.
    Shoot("canvas-changes");

    first.Owner().SetActive(false);
    Shoot("canvas-changes");
    EXPECT_TRUE(Shows(0, {50, 50}, Backdrop));
    EXPECT_TRUE(Shows(1, {50, 50}, Green));

    first.Owner().SetActive(true);
    first.Owner().Add<OutlineEffect>(Black, 5.f);
    second.SetColor(White);
    // One cell's distance to the right: the image leaves cell 1 and appears in cell 2, so both its
    // old and its new place are checked.
    second.Owner().SetPosition(second.Owner().Position() + Vector3{128.f, 0.f, 0.f});
    Shoot("canvas-changes");
    EXPECT_TRUE(Shows(0, {50, 50}, Red));
    EXPECT_TRUE(Shows(1, {50, 50}, Backdrop));
    EXPECT_TRUE(Shows(2, {50, 50}, White));

    // Destroyed at once and not at the end of a frame, so the shot that follows must already do
    // without them.
    DestroyImmediate(first.Owner());
    DestroyImmediate(second.Owner());
    Shoot("canvas-changes");
    EXPECT_TRUE(Shows(2, {50, 50}, Backdrop));
}

} // namespace
} // namespace Corvel
