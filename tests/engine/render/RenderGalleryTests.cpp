/*
 * Draws small scenes and checks the pixels, events and counters that come out. A typical test puts
 * renderers under Stage(), calls Shoot to draw a frame, and asks PixelAt for the colour at a world
 * position; View() is the main camera. RunFrames advances frames without drawing them, which is
 * enough for visibility and recorded commands. Errors that a scene should log are asked for with
 * TakeError. Within a test the steps often build on each other, so their order matters.
 */
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/render/Rendering.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/SortingGroup.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/renderers/TrailRenderer.h"
#include "engine/runtime/Application.h"
#include "support/Gallery.h"

#include <cctype>
#include <functional>

namespace Corvel {
namespace {

using namespace Colors;

// GoogleTest builds a fresh fixture for each test, so unlit and blended are new materials that a
// test may alter freely. A material from Material::Shared is cloned before it is changed.
class RenderGallery : public Gallery {
protected:
    // Places a quad with sides of the given size around a position local to Stage(): size 1 at x =
    // -2 covers -2.5 to -1.5. The renderer stays with its node in the stage; the caller only gets
    // a reference.
    MeshRenderer& Square(Vector3 position, Color color, const Ref<Material>& material, float size = 1.f) {
        MeshRenderer& square = *MeshRenderer::Build(Stage(), Mesh::Quad(), material);
        square.Owner().SetLocalPosition(position);
        square.Owner().SetLocalScale(size);
        square.SetTint(color);
        return square;
    }

    /// Red and green above, blue and white below.
    static Ref<Texture> FourColors() {
        Bitmap picture(2, 2);
        // The first two pixels are the upper row here, whereas Texture::SetPixels and sprite
        // rectangles count rows from the bottom, so there Red lies at column 0, row 1.
        picture.pixels = {Red, Green, Blue, White};
        auto texture = MakeRef<Texture>(picture);
        // Keeps the texels' colours unmixed, so a pixel inside a quarter matches that quarter's
        // colour.
        texture->SetFilter(TextureFilter::Point);
        return texture;
    }

    Ref<Material> unlit = Material::Create("unlit");
    Ref<Material> blended = Material::Create("sprite");
};

TEST_F(RenderGallery, DrawsSortByDepthQueueOrderAndGroup) {
    // The two squares of a pair overlap by 0.7 and are read inside the overlap. Here the nearer
    // red, at z = 0, covers the green at z = 1.
    Square({-2.f, 3.f, 0.f}, Red, unlit);
    Square({-1.7f, 3.f, 1.f}, Green, unlit);

    // The nearer red is made first but has to be blended last: half of red over green gives about
    // 128 and 127.
    Square({0.f, 3.f, 0.f}, Red.WithAlpha(0.5f), blended);
    Square({0.3f, 3.f, 1.f}, Green, blended);

    // The red square is farther away, at z = 5, yet has to end up on top because its queue comes
    // later.
    const Ref<Material> later = blended->Clone();
    later->SetQueue(RenderQueue::Overlay);
    Square({-2.f, 1.f, 5.f}, Red, later);
    Square({-1.7f, 1.f, 0.f}, Green, blended);

    // Green has the later queue, the higher order and the nearer place; the red one's sorting
    // layer outranks all three.
    Square({0.f, 1.f, 0.f}, Green, later).SetSortingOrder(50);
    Square({0.3f, 1.f, 5.f}, Red, blended).SetSortingLayer(1);

    // Inside a SortingGroup the order of 100 counts only among the group's members. The group
    // itself is sorted by its own order, which ranks below the red square's 1.
    MeshRenderer& grouped = Square({-2.f, -1.f, 0.f}, Green, later);
    grouped.SetSortingOrder(100);
    grouped.Owner().Add<SortingGroup>();
    Square({-1.7f, -1.f, 0.f}, Red, blended).SetSortingOrder(1);

    // The additive green adds to the red behind it, and red plus green is yellow.
    Square({0.f, -1.f, 1.f}, Red, unlit);
    Square({0.3f, -1.f, 0.f}, Green, Material::Shared("additive"));

    Shoot("sorting");
    EXPECT_TRUE(Matches(PixelAt(-1.8f, 3.f), Red)) << "depth";
    EXPECT_TRUE(Matches(PixelAt(0.2f, 3.f), {128, 127, 0})) << "far to near";
    EXPECT_TRUE(Matches(PixelAt(-1.8f, 1.f), Red)) << "queue before distance";
    EXPECT_TRUE(Matches(PixelAt(0.2f, 1.f), Red)) << "layer before order and queue";
    EXPECT_TRUE(Matches(PixelAt(-1.8f, -1.f), Red)) << "a group hides its members' order";
    EXPECT_TRUE(Matches(PixelAt(0.2f, -1.f), Yellow)) << "additive";
}

TEST_F(RenderGallery, StencilMasksSelectBitsAndAreWipedEachFrame) {
    const Ref<Material> writer = unlit->Clone();
    // The write mask turns the reference 0xFF into a stored 0xA3.
    writer->SetStencil(0xFF, CompareFunction::Always, StencilOperation::Replace, 255, 0xA3);
    // The mask must leave a trace in the stencil alone: it writes no colour, and no depth either,
    // since at z = -1 it would hide the yellow square behind it.
    writer->SetInt(ShaderProperty::ColorMask, 0);
    writer->SetDepth(CompareFunction::Always, false);
    MeshRenderer& mask = Square({-1.f, 0.f, -1.f}, Red, writer);
    // The block's reference goes through the same write mask: 0x23 & 0xA3 = 0x23.
    Square({1.f, 0.f, -1.f}, Red, writer).Properties().SetInt(ShaderProperty::StencilRef, 0x23);
    // Only the upper four bits are compared: 0xA3 & 0xF0 = 0xA0 passes, 0x23 & 0xF0 = 0x20 fails,
    // and so does the 0 between the masks.
    blended->SetStencil(0xA0, CompareFunction::Equal, StencilOperation::Keep, 0xF0);
    Square({}, Yellow, blended, 4.f);

    Shoot("stencil");
    EXPECT_TRUE(Matches(PixelAt(-1.f, 0.f), Yellow));
    EXPECT_TRUE(Matches(PixelAt(0.f, 0.f), Backdrop));
    EXPECT_TRUE(Matches(PixelAt(1.f, 0.f), Backdrop));

    // With the mask gone nothing writes 0xA3 there any more; yellow would mean that the last
    // frame's stencil was still in place.
    mask.SetEnabled(false);
    Shoot("stencil-wiped");
    EXPECT_TRUE(Matches(PixelAt(-1.f, 0.f), Backdrop));
}

TEST_F(RenderGallery, BlocksOverrideMaterialsAndExtraMaterialsRedrawTheMesh) {
    // The colour is set on the renderer's block, not on the material that the next square shares,
    // so that square has to stay white.
    Square({-2.f, 0.f, 0.f}, White, unlit).Properties().SetColor("_Color", Red);
    Square({}, White, unlit);
    const Ref<Material> red = unlit->Clone();
    red->SetColor("_Color", Red);
    const Ref<Material> blue = Material::Shared("additive")->Clone();
    blue->SetColor("_Color", Blue);
    MeshRenderer& twice = Square({2.f, 0.f, 0.f}, White, red);
    // The quad has one part but now two materials, so the second draws the same part again: red
    // plus additive blue is magenta.
    twice.SetMaterial(blue, 1);

    Shoot("properties");
    EXPECT_TRUE(Matches(PixelAt(-2.f, 0.f), Red));
    EXPECT_TRUE(Matches(PixelAt(0.f, 0.f), White));
    EXPECT_TRUE(Matches(PixelAt(2.f, 0.f), Magenta));
}

TEST_F(RenderGallery, KeywordsArraysAndGlobalsReachTheShader) {
    // Without SECOND the shader shows the first element of the array; with it, the second element
    // plus blue from the global property.
    const auto material = MakeRef<Material>(MakeRef<Shader>("test", R"(#include "common.glsl"
#pragma keywords SECOND
uniform vec4 _Pair[2];
uniform float _Blue;
#ifdef VERTEX
void main() { gl_Position = ObjectToClip(aPosition); }
#elif defined SECOND
void main() { fragColor = _Pair[1] + vec4(0.0, 0.0, _Blue, 0.0); }
#else
void main() { fragColor = _Pair[0]; }
#endif)"));
    // Sets _Pair to a single vector first and _After behind it, so that the array written next has
    // to grow without overwriting the 7 in _After.
    material->SetVector("_Pair", {});
    material->SetFloat("_After", 7.f);
    material->SetVectors("_Pair", std::array{Red.ToVector4(), Green.ToVector4()});
    EXPECT_EQ(material->GetFloat("_After"), 7.f);
    const Ref<Material> second = material->Clone();
    // Enabled on the clone alone: the original stays red, while the clone gives green plus blue,
    // which is cyan.
    second->EnableKeyword("SECOND");
    Rendering::Globals().SetFloat("_Blue", 1.f);
    Square({-1.f, 0.f, 0.f}, White, material);
    Square({1.f, 0.f, 0.f}, White, second);

    Shoot("keywords");
    EXPECT_TRUE(Matches(PixelAt(-1.f, 0.f), Red));
    EXPECT_TRUE(Matches(PixelAt(1.f, 0.f), Cyan));
}

TEST_F(RenderGallery, BadShadersAreReportedAndTheRestStillDraws) {
    // A missing file is reported once, at its first load, and its stand-in is kept for the process: each run asks
    // for another name.
    static int run = 0;
    const std::string missing = fmt::format("no-such-shader-{}", ++run);
    Square({-1.f, 0.f, 0.f}, White, Material::Create(missing));
    // This source gives two errors, both asked for below: one for its default of _Blend, and one
    // because the rest does not compile.
    Square({}, White, MakeRef<Material>(MakeRef<Shader>("broken", "#pragma default _Blend Soft\nnonsense")));
    Square({1.f, 0.f, 0.f}, Red, unlit);

    Shoot("bad-shaders");
    EXPECT_TRUE(Matches(PixelAt(-1.f, 0.f), Magenta));
    EXPECT_TRUE(Matches(PixelAt(1.f, 0.f), Red));
    EXPECT_TRUE(TakeError(fmt::format("'{}.glsl' is missing", missing)));
    EXPECT_TRUE(TakeError("_Blend Soft"));
    EXPECT_TRUE(TakeError("'broken' does not compile"));
    // A shader drawn from a file that is not there ends the game; one made in code is not the installation's.
    EXPECT_EQ(Application::DamagedInstallFile(), fmt::format("assets/shaders/{}.glsl", missing));
    EXPECT_TRUE(TakeError("cannot go on without"));
    // Comes after the damaged file has been read. Application is reached through static calls, so
    // what it noted here is not tied to the fixture's lifetime.
    Application::Reset();
}

TEST_F(RenderGallery, EveryShippedShaderCompilesWithEachKeyword) {
    for (const auto& file : Files::List(Paths::Asset("shaders"), ".glsl")) {
        const Ref<Material> material = Material::Create(file.stem().string());
        // A file that writes no pixel is only there to be included.
        if (material->GetShader()->Code().find("fragColor =") == std::string::npos) {
            continue;
        }
        // Warmed up first without a main texture and then with one, since whether a draw is
        // textured is part of its state.
        Rendering::WarmUp(*material);
        material->SetMainTexture(Texture::White());
        Rendering::WarmUp(*material);
        // The keywords are tried one at a time, each turned off again before the next, with the
        // white texture still set; combinations are not covered.
        for (const std::string& keyword : material->GetShader()->Keywords()) {
            material->EnableKeyword(keyword);
            Rendering::WarmUp(*material);
            material->DisableKeyword(keyword);
        }
    }
}

TEST_F(RenderGallery, MeshesAndTexturesFollowPartialWritesAndGrowth) {
    const auto mesh = MakeRef<Mesh>();
    // Positions lie in stream 0 and colours in stream 1, so either can be written without touching
    // the other.
    mesh->SetLayout(
        {{VertexAttribute::Position, VertexFormat::Float2}, {VertexAttribute::Color, VertexFormat::Bytes4, 1}});
    mesh->SetVertices(std::vector<Vector2>{{-2.f, 0.f}, {-2.f, 2.f}, {0.f, 0.f}});
    mesh->SetVertices(std::vector<Color32>(3, Red), 1);
    mesh->SetIndices(std::vector<uint32_t>{0, 1, 2});
    mesh->RecalculateBounds();
    // The second material is for the second part that the mesh gets further down; until then it
    // redraws the only part.
    MeshRenderer::Build(Stage(), mesh, unlit)->SetMaterial(unlit, 1);
    const Ref<Texture> texture = FourColors();
    Square({0.f, -2.f, 0.f}, White, unlit).Properties().SetTexture("_MainTex", texture);
    Shoot("dynamic-before");
    EXPECT_TRUE(Matches(PixelAt(-1.5f, 0.5f), Red));

    // Growth has to keep the first three vertices and indices, as only 3 to 5 are written after
    // it; the red triangle is read again at the end.
    mesh->SetVertexCount(6);
    mesh->WriteVertices<Vector2>(3, std::vector<Vector2>{{0.f, 0.f}, {2.f, 2.f}, {2.f, 0.f}});
    mesh->WriteVertices<Color32>(3, std::vector<Color32>(3, Green), 1);
    mesh->SetIndexCount(6);
    mesh->WriteIndices(3, std::vector<uint32_t>{3, 4, 5});
    // The second part asks for 99 indices from index 3 on, where only three are left. The green
    // triangle must still be drawn.
    mesh->SetSubMeshes(std::array{SubMesh{0, 3}, SubMesh{3, 99}});
    Shoot("dynamic-grown");
    EXPECT_TRUE(Matches(PixelAt(1.5f, 0.5f), Green));

    mesh->WriteVertices<Color32>(3, std::vector<Color32>(3, Yellow), 1);
    // Column 1, row 1 counted from the bottom is the upper right texel, which turns from green to
    // magenta; the blue one at the lower left has to stay.
    texture->SetPixels(1, 1, 1, 1, std::array<uint8_t, 4>{255, 0, 255, 255});
    Shoot("dynamic-rewritten");
    EXPECT_TRUE(Matches(PixelAt(-1.5f, 0.5f), Red));
    EXPECT_TRUE(Matches(PixelAt(1.5f, 0.5f), Yellow));
    EXPECT_TRUE(Matches(PixelAt(0.25f, -1.75f), Magenta));
    EXPECT_TRUE(Matches(PixelAt(-0.25f, -2.25f), Blue));
    // Two vertices from index 5 on would end at 7, past the count of 6.
    EXPECT_THROW(mesh->WriteVertices<Vector2>(5, std::vector<Vector2>(2)), std::out_of_range);
}

// Odd sides make levels whose texels straddle two of the level above; a missing level would sample black.
TEST_F(RenderGallery, ShrunkenTexturesShowTheMeanOfTheirPixelsAndFollowWrites) {
    // The sides halve to 45 by 15 and then to 22 by 7, so odd sizes occur at once.
    constexpr int Width = 90;
    constexpr int Height = 30;
    Bitmap stripes(Width, Height);
    for (int index = 0; index < Width * Height; ++index) {
        // The width is even, so the parity of the index is that of the column. This makes red and
        // green columns one texel wide, whose mean is half of each.
        stripes.pixels[static_cast<std::size_t>(index)] = index % 2 == 0 ? Red : Green;
    }
    const auto texture = MakeRef<Texture>(stripes);
    texture->SetFilter(TextureFilter::Trilinear);
    // At 0.09 the 90 columns fall on very few pixels, so the colour has to come from a small
    // level; the square five times larger reads a finer one.
    Square({-1.f, 0.f, 0.f}, White, unlit, 0.09f).Properties().SetTexture("_MainTex", texture);
    Square({1.f, 0.f, 0.f}, White, unlit, 0.45f).Properties().SetTexture("_MainTex", texture);
    Shoot("mipmaps");
    EXPECT_TRUE(Matches(PixelAt(-1.f, 0.f), {128, 128, 0}, 6));
    EXPECT_TRUE(Matches(PixelAt(1.f, 0.f), {128, 128, 0}, 6)) << "the first level is also halved";

    // Only the full-size picture is written, so white in the smaller square shows that its level
    // was made again.
    texture->SetPixels(0, 0, Width, Height, std::vector<std::uint8_t>(Width * Height * 4, 255));
    Shoot("mipmaps-rewritten");
    EXPECT_TRUE(Matches(PixelAt(-1.f, 0.f), White));
}

// A released picture is held by the device alone: its mipmaps were made first, and it goes on drawing.
TEST_F(RenderGallery, ReleasedPixelsGoOnceUploadedAndTheTextureStillDraws) {
    Bitmap stripes(64, 64);
    for (int index = 0; index < 64 * 64; ++index) {
        stripes.pixels[static_cast<std::size_t>(index)] = index % 2 == 0 ? Red : Green;
    }
    const auto texture = MakeRef<Texture>(stripes);
    texture->SetFilter(TextureFilter::Trilinear);
    // Only marks the pixels for release; they stay until the Shoot below has uploaded them.
    texture->ReleasePixelsOnceUploaded();
    Square({-1.f, 0.f, 0.f}, White, unlit, 0.08f).Properties().SetTexture("_MainTex", texture);
    EXPECT_EQ(texture->Pixels().size(), 64u * 64 * 4) << "kept until it is drawn";

    Shoot("released-first");
    EXPECT_TRUE(texture->Pixels().empty());
    EXPECT_TRUE(Matches(PixelAt(-1.f, 0.f), {128, 128, 0}, 6));
    // A second square made after the release has only the device's copy to draw from.
    Square({1.f, 0.f, 0.f}, White, unlit, 0.08f).Properties().SetTexture("_MainTex", texture);
    Shoot("released-again");
    EXPECT_TRUE(Matches(PixelAt(1.f, 0.f), {128, 128, 0}, 6));
    // With the pixels gone there is nothing left to write into, so a write throws.
    EXPECT_THROW(texture->SetPixels(0, 0, 1, 1, std::array<uint8_t, 4>{}), std::logic_error);
}

// Pixels that lie elsewhere, as a mapped atlas page's do, draw as copied ones do, and go with their keeper once
// the device has them and their mipmaps.
TEST_F(RenderGallery, BorrowedPixelsDrawAndGoWithTheirKeeper) {
    auto stripes = std::make_shared<std::vector<std::uint8_t>>();
    for (int index = 0; index < 64 * 64; ++index) {
        const Color32 stripe = index % 2 == 0 ? Red : Green;
        stripes->insert(stripes->end(), {stripe.r, stripe.g, stripe.b, stripe.a});
    }
    // A weak pointer tells when the vector goes without keeping it alive.
    const std::weak_ptr<const void> kept = stripes;
    // 64 by 32 pixels of 4 bytes need 8192 bytes and the vector holds 16384, so the mismatch is
    // refused.
    EXPECT_THROW(Texture(64, 32, *stripes, stripes), std::invalid_argument);
    // Hands the test's own strong pointer to the texture, so that from here on the texture decides
    // when the pixels go.
    const auto texture = MakeRef<Texture>(64, 64, *stripes, std::move(stripes));
    texture->SetFilter(TextureFilter::Trilinear);
    // Borrowed pixels cannot be written through the texture, so this throws even before the
    // upload.
    EXPECT_THROW(texture->SetPixels(0, 0, 1, 1, std::array<uint8_t, 4>{}), std::logic_error);
    Square({-1.f, 0.f, 0.f}, White, unlit, 0.08f).Properties().SetTexture("_MainTex", texture);
    EXPECT_FALSE(kept.expired());

    Shoot("borrowed");
    EXPECT_TRUE(Matches(PixelAt(-1.f, 0.f), {128, 128, 0}, 6)) << "from its mipmaps";
    EXPECT_TRUE(kept.expired());
    EXPECT_TRUE(texture->Pixels().empty());
}

TEST_F(RenderGallery, HundredsOfCopiesAndOfSpritesFromOneAtlasTakeADrawEach) {
    const Ref<Texture> atlas = FourColors();
    // One texel at 10 texels per unit makes a sprite 0.1 wide. With its pivot at the lower left
    // corner the first one covers -2.4 to -2.3; a centred pivot would make it begin at -2.45.
    const Ref<Sprite> sprites[] = {MakeRef<Sprite>(atlas, Rect{0.f, 1.f, 1.f, 1.f}, Vector2(0.f), 10.f),
                                   MakeRef<Sprite>(atlas, Rect{1.f, 1.f, 1.f, 1.f}, Vector2(0.f), 10.f)};
    for (int index = 0; index < 450; ++index) {
        // 25 columns and 450 / 25 = 18 rows, both 0.2 apart; the row comes from integer division.
        // Squares are shifted up by 1 and sprites down by 4, so the two fields do not meet.
        const Vector3 place(0.2f * (index % 25) - 2.4f, 0.2f * (index / 25), 0.f);
        Square(place + Axis::Up, Color::FromHsv(index / 450.f, 1.f, 1.f), unlit, 0.15f);
        auto& sprite = Stage().CreateChild("Sprite").Add<SpriteRenderer>();
        sprite.SetSprite(sprites[index % 2]);
        sprite.Owner().SetLocalPosition(place + Axis::Down * 4.f);
    }

    Shoot("batches");
    // 900 renderers take two draws: one for the squares, which differ in place and tint, and one
    // for the sprites, which share an atlas.
    EXPECT_EQ(Rendering::Stats().draws, 2);
    EXPECT_TRUE(Matches(PixelAt(-2.4f, 1.f), Red));
    EXPECT_TRUE(Matches(PixelAt(-2.35f, -3.95f), Red));
    EXPECT_TRUE(Matches(PixelAt(-2.15f, -3.95f), Green));
    EXPECT_TRUE(Matches(PixelAt(-2.43f, -3.95f), Backdrop)) << "the pivot is the sprite's corner";
}

TEST_F(RenderGallery, SlantedEdgesAreSmoothed) {
    View().SetBackgroundColor(Black);
    // The tilt of 10 degrees makes the edges cut through pixels. Unsmoothed, a pixel would be
    // black or white and none would fall between 20 and 235.
    Square({}, White, unlit, 3.f).Owner().SetLocalEulerAngles({0.f, 0.f, 10.f});
    const auto isBetween = [](Color32 pixel) { return pixel.r > 20 && pixel.r < 235; };

    EXPECT_GT(std::ranges::count_if(Shoot("edges").pixels, isBetween), 600);
}

TEST_F(RenderGallery, CamerasStackByDepthAndDrawIntoTextures) {
    // An extra camera is a child of the main camera's node, so it moves with it, and it sees one
    // layer only.
    const auto addCamera = [&](int layer, float depth) -> Camera& {
        Camera& camera = View().Owner().CreateChild("Extra").Add<Camera>();
        camera.SetCullingMask(LayerBit(layer));
        camera.SetDepth(depth);
        return camera;
    };
    View().SetCullingMask(LayerBit(0));
    // Drawn after the main camera and clearing depth alone, so it keeps the colours, and its red
    // square at z = 5 is not hidden by the green one at z = -5.
    addCamera(1, 1.f).SetClearMode(CameraClear::Depth);
    Square({0.f, 0.f, -5.f}, Green, unlit, 2.f);
    Square({0.f, 0.f, 5.f}, Red, unlit).Owner().SetLayer(1);

    const auto picture = MakeRef<RenderTexture>(64, 64, 24, 4);
    Camera& portrait = addCamera(2, -1.f);
    portrait.SetTargetTexture(picture);
    // Disabled, the camera takes no part in the frames and draws when Render is called. That
    // happens while the sitter is yellow, so the later cyan tint must not reach the picture.
    portrait.SetEnabled(false);
    // The sitter covers y from 0.5 to 5.5, so only the upper half of the picture shows it. Yellow
    // above and black below then also prove that the picture is the right way up.
    MeshRenderer& sitter = Square({0.f, 3.f, 0.f}, Yellow, unlit, 5.f);
    sitter.Owner().SetLayer(2);
    portrait.Render();
    sitter.SetTint(Cyan);
    Square({0.f, -3.f, 0.f}, White, unlit, 2.f).Properties().SetTexture("_MainTex", picture);

    Shoot("cameras");
    EXPECT_TRUE(Matches(PixelAt(0.f, 0.f), Red));
    EXPECT_TRUE(Matches(PixelAt(0.8f, 0.f), Green));
    EXPECT_TRUE(Matches(PixelAt(0.f, -2.5f), Yellow));
    EXPECT_TRUE(Matches(PixelAt(0.f, -3.5f), Black));
}

TEST_F(RenderGallery, NothingOfTheWorldIsDrawnOverTheInterface) {
    constexpr int InterfaceLayer = 5;
    // The world, then the interface over it, as the game stacks them.
    Square({0.f, 0.f, 0.f}, Red, unlit, 2.f);
    Camera& interface = View().Owner().CreateChild("Interface").Add<Camera>();
    // The higher depth makes this camera draw later, and clearing only depth keeps the world's
    // colours under the interface.
    interface.SetDepth(10.f);
    interface.SetClearMode(CameraClear::Depth);
    interface.SetCullingMask(LayerBit(InterfaceLayer));
    interface.SetDrawsInterface(true);
    View().SetCullingMask(~LayerBit(InterfaceLayer));
    Square({0.f, 0.f, 0.f}, Green, unlit).Owner().SetLayer(InterfaceLayer);
    Shoot("interface-over-the-world");
    EXPECT_TRUE(Matches(PixelAt(0.f, 0.f), Green));
    EXPECT_EQ(Rendering::OrderFaults(), 0);

    // isSeenUndrawn takes its default from isFault, so isFault has to be declared before it; only
    // the last case sets the two apart.
    struct Case {
        std::string_view name;
        std::function<void(Camera& extra)> arrange;
        bool isFault;
        /// What a command list records is known only as it runs.
        bool isSeenUndrawn = isFault;
    };
    const Ref<RenderTexture> picture = MakeRef<RenderTexture>(16, 16);
    // The extra camera starts out clearing depth and drawing layer 0 onto the screen, and each
    // case alters that. At equal depths the camera enabled later draws later, so depth 10 is
    // already a fault, while 5 is not.
    const Case cases[] = {
        {"a camera of the world after the interface's", [](Camera& extra) { extra.SetDepth(20.f); }, true},
        {"one at the interface's depth, enabled after it", [](Camera& extra) { extra.SetDepth(10.f); }, true},
        {"the interface's camera drawing a layer of the world",
         [&](Camera& extra) {
             extra.SetEnabled(false);
             interface.SetCullingMask(LayerBit(InterfaceLayer) | LayerBit(0));
         },
         true},
        {"a camera of the world after the interface's, into a texture",
         [](Camera& extra) {
             extra.SetDepth(20.f);
             extra.SetTargetTexture(MakeRef<RenderTexture>(16, 16));
         },
         false},
        {"a camera of the world before the interface's", [](Camera& extra) { extra.SetDepth(5.f); }, false},
        {"one after it that only wipes the screen with its colour",
         [](Camera& extra) {
             extra.SetDepth(20.f);
             extra.SetCullingMask(LayerBit(7));
             extra.SetClearMode(CameraClear::SolidColor);
         },
         true},
        {"one after it, into a texture, whose commands copy onto the screen",
         [&](Camera& extra) {
             extra.SetDepth(20.f);
             extra.SetCullingMask(0);
             extra.SetTargetTexture(MakeRef<RenderTexture>(16, 16));
             const auto copy = MakeRef<CommandList>();
             copy->SetTarget(nullptr);
             copy->Blit(picture);
             extra.AddCommandList(copy);
         },
         true, false},
    };
    for (const Case& each : cases) {
        // Each fault is logged once by what draws what.
        Node& node = View().Owner().CreateChild(std::string(each.name));
        Camera& extra = node.Add<Camera>();
        extra.SetClearMode(CameraClear::Depth);
        extra.SetCullingMask(LayerBit(0));
        each.arrange(extra);
        // The counter carries over from case to case, so each frame is measured against the count
        // just before it.
        const int before = Rendering::OrderFaults();
        RunFrames();
        EXPECT_EQ(Rendering::OrderFaults() > before, each.isSeenUndrawn) << each.name << ", in a frame not drawn";
        const int undrawn = Rendering::OrderFaults();
        Shoot("order");
        EXPECT_EQ(Rendering::OrderFaults() > undrawn, each.isFault) << each.name << ", in a frame drawn";
        EXPECT_EQ(TakeError("over the interface"), each.isFault) << each.name;
        // One case widens the interface's mask. It is put back, and the extra camera removed,
        // before the next case runs.
        interface.SetCullingMask(LayerBit(InterfaceLayer));
        DestroyImmediate(node);
        RunFrames();
    }
}

TEST_F(RenderGallery, ACommandListRecordedInAnUndrawnFrameStillFillsItsTexture) {
    const auto map = MakeRef<RenderTexture>(32, 32, 0);
    const auto redraw = MakeRef<CommandList>();
    const auto show = MakeRef<CommandList>();
    // The list that fills the map is added before the one that copies it to the screen, although
    // the copy is recorded first.
    View().AddCommandList(redraw);
    View().AddCommandList(show);
    show->Blit(map);
    redraw->SetTarget(map);
    redraw->ClearTarget(Green);
    // With identity matrices world positions are clip positions, so a unit square at (0.5, 0.5)
    // covers 0 to 1 on both axes: the upper right quarter of the map.
    redraw->SetViewProjection(Matrix4(1.f), Matrix4(1.f));
    redraw->DrawRenderer(Square({0.5f, 0.5f, 0.f}, Red, unlit));
    // Only this undrawn frame meets the commands, as they are cleared before the first drawn one.
    // The red and green below therefore prove that its work was not lost.
    RunFrames();
    redraw->Clear();

    Shoot("commands");
    EXPECT_TRUE(Matches(PixelAt(2.f, 4.f), Red));
    EXPECT_TRUE(Matches(PixelAt(-2.f, -4.f), Green));
}

TEST_F(RenderGallery, ProjectionsAgreeWithThePictureAndWithEachOther) {
    View().Owner().SetPosition({1.f, -8.f, -12.f});
    // The camera looks up at a slant, along (0, 8, 12), so the plane z = 0 is not parallel to the
    // picture.
    View().Owner().SetRotation(LookRotation({0.f, 8.f, 12.f}));
    const Vector3 spot(2.5f, 2.f, 0.f);
    Square(spot, Red, unlit, 0.2f);
    for (const bool orthographic : {true, false}) {
        View().SetOrthographic(orthographic);
        Shoot("projection");
        EXPECT_TRUE(Matches(PixelAt(spot), Red));
        const Vector3 screen = View().WorldToScreenPoint(spot);
        // This way back needs the depth that WorldToScreenPoint leaves in z. The ray goes without
        // it and finds the spot where it meets z = 0, the plane in which the spot lies.
        EXPECT_LT(Distance(View().ScreenToWorldPoint(screen), spot), 1e-3f);
        EXPECT_LT(Distance(View().ScreenPointToRay(Vector2(screen)).PointAtZ(0.f), spot), 1e-3f);
    }
}

TEST_F(RenderGallery, VisibilityIsReportedInFramesThatAreNotDrawn) {
    MeshRenderer& square = Square({3.3f, 0.f, 0.f}, Red, unlit);
    std::string seen;
    // A plus marks coming into view, a minus leaving it, and a dot the end of a frame.
    square.BecameVisible.Subscribe([&] { seen += '+'; });
    square.BecameInvisible.Subscribe([&] { seen += '-'; });
    // The square is 1 wide, so at 3.3 its near edge is at 2.8, outside the view, and at 3.1 it is
    // at 2.6, inside.
    for (const float x : {3.3f, 3.1f, 0.f, -3.3f, 0.f}) {
        square.Owner().SetPosition2D({x, 0.f});
        RunFrames();
        seen += '.';
    }
    // Destroying a renderer that is in view reports it as gone, which gives the last minus.
    DestroyImmediate(square.Owner());
    EXPECT_EQ(seen, ".+..-.+.-");
}

// The walks keep a mesh's world box while nothing it comes from changes: each of these changes one thing.
TEST_F(RenderGallery, AKeptBoxFollowsItsNodesParentsItsMeshAndItsOwnBounds) {
    Node& holder = Stage().CreateChild("Holder");
    // Cloned because the steps change the mesh's bounds, and Mesh::Quad() also serves the
    // fixture's other squares.
    const Ref<Mesh> mesh = Mesh::Quad()->Clone();
    const Ref<Mesh> farMesh = Mesh::Quad()->Clone();
    // Spans x from 9.5 to 10.5, well outside the view.
    const Bounds far = Bounds::FromCenter({10.f, 0.f, 0.f}, Vector3(1.f));
    farMesh->SetBounds(far);
    MeshRenderer& square = *MeshRenderer::Build(holder, mesh, unlit);
    MeshRenderer& bounded = *MeshRenderer::Build(holder, mesh, unlit);
    constexpr int Unseen = 30;
    View().SetCullingMask(AllLayers & ~LayerBit(Unseen));

    struct Step {
        std::string_view what;
        std::function<void()> change;
        std::string_view seen;
    };
    // The steps run in order, each starting from what the one before it left. S stands for square
    // and B for bounded. Both draw the same mesh, so a change to its bounds moves both, until B
    // has been given bounds of its own.
    const Step steps[] = {
        {"nothing yet", [] {}, "SB"},
        {"the parent moves off", [&] { holder.SetPosition2D({4.f, 0.f}); }, ""},
        {"and back", [&] { holder.SetPosition2D({0.f, 0.f}); }, "SB"},
        {"the mesh's bounds are set far off", [&] { mesh->SetBounds(far); }, ""},
        {"and worked out again", [&] { mesh->RecalculateBounds(); }, "SB"},
        {"its own bounds are set far off", [&] { bounded.SetLocalBounds(far); }, "S"},
        {"and near", [&] { bounded.SetLocalBounds(Bounds::FromCenter({}, Vector3(1.f))); }, "SB"},
        {"the mesh is swapped for one far off", [&] { square.SetMesh(farMesh); }, "B"},
        {"and back", [&] { square.SetMesh(mesh); }, "SB"},
        {"the far mesh is swapped in", [&] { square.SetMesh(farMesh); }, "B"},
        {"and destroyed under it, which leaves a point at its node", [&] { DestroyImmediate(farMesh); }, "SB"},
        {"one node goes to a layer that no camera sees", [&] { square.Owner().SetLayer(Unseen); }, "B"},
        {"and back", [&] { square.Owner().SetLayer(0); }, "SB"},
        {"the parent and all below it go there", [&] { holder.SetLayerRecursively(Unseen); }, ""},
        {"and back", [&] { holder.SetLayerRecursively(0); }, "SB"},
        {"the parent moves off, is read, and moves farther",
         [&] {
             holder.SetPosition2D({4.f, 0.f});
             // The read between the two moves makes the box be worked out at x = 4, where its left
             // edge is 3.5. The second move has to make it stale once more.
             EXPECT_GT(square.WorldBounds().min.x, 3.f);
             holder.SetPosition2D({8.f, 0.f});
         },
         ""},
        {"and back", [&] { holder.SetPosition2D({0.f, 0.f}); }, "SB"},
        {"one is suspended while the parent moves off",
         [&] {
             square.SetRenderingSuspended(true);
             // The frame runs before the move, so the parent moves while the square is already
             // suspended. Shown again, it must not be judged by the box it had before.
             RunFrames();
             holder.SetPosition2D({4.f, 0.f});
         },
         ""},
        {"and shown again there", [&] { square.SetRenderingSuspended(false); }, ""},
        {"one is disabled while the parent comes back",
         [&] {
             holder.SetPosition2D({4.f, 0.f});
             RunFrames();
             square.SetEnabled(false);
             RunFrames();
             holder.SetPosition2D({0.f, 0.f});
         },
         "B"},
        {"and enabled again there", [&] { square.SetEnabled(true); }, "SB"},
        {"one moves into another parent far off",
         [&] {
             Node& farHolder = Stage().CreateChild("Far");
             farHolder.SetPosition2D({9.f, 0.f});
             // Without keeping its world pose the square lands at the new parent's place, x = 9.
             bounded.Owner().SetParent(farHolder, /*keepWorldPose=*/false);
         },
         "S"},
        {"and the parent that it left moves off too", [&] { holder.SetPosition2D({4.f, 0.f}); }, ""},
        {"and both come back",
         [&] {
             holder.SetPosition2D({0.f, 0.f});
             bounded.Owner().SetParent(holder, /*keepWorldPose=*/false);
         },
         "SB"},
    };
    for (const Step& step : steps) {
        step.change();
        // Visibility is settled as a frame runs, so it is read only after one.
        RunFrames();
        const std::string seen = std::string(square.IsVisible() ? "S" : "") + (bounded.IsVisible() ? "B" : "");
        EXPECT_EQ(seen, step.seen) << step.what;
    }
    DestroyImmediate(holder);
}

// A renderer that promises to stay near an anchor is seen exactly as its twin without the promise, while it keeps it;
// one that breaks it shows that the anchor alone decided.
TEST_F(RenderGallery, ARendererCulledAroundItsAnchorIsSeenAsItsTwin) {
    Node& anchor = Stage().CreateChild("Anchor");
    MeshRenderer& culled = Square({}, Red, unlit);
    MeshRenderer& twin = Square({}, Green, unlit);
    MeshRenderer& stray = Square({}, Yellow, unlit);
    for (MeshRenderer* square : {&culled, &twin, &stray}) {
        square->Owner().SetParent(anchor, /*keepWorldPose=*/false);
    }
    // Both lie 0.6 from the anchor, within the reach of 1 that is promised below. The twin makes
    // no promise and is judged by its own box.
    culled.Owner().SetLocalPosition({0.6f, 0.f, 0.f});
    twin.Owner().SetLocalPosition({0.6f, 0.f, 0.f});
    culled.SetCullingReach(anchor, 1.f);
    stray.SetCullingReach(anchor, 1.f);
    std::string seen;
    // Records a capital letter for coming into view and a small one for leaving it. The mark is
    // captured by value, as the parameter is gone when the events fire.
    const auto note = [&seen](MeshRenderer& square, char mark) {
        square.BecameVisible.Subscribe([&seen, mark] { seen += mark; });
        square.BecameInvisible.Subscribe([&seen, mark] { seen += static_cast<char>(std::tolower(mark)); });
    };
    note(culled, 'C');
    note(twin, 'T');
    note(stray, 'S');
    for (const float x : {4.6f, 3.4f, 0.f, -3.9f, -5.f, 0.f}) {
        anchor.SetPosition2D({x, 0.f});
        // Out of the anchor's reach: it sits on the screen while the anchor is off it.
        stray.Owner().SetPosition2D({0.f, 0.f});
        RunFrames();
        seen += '.';
    }
    // At 4.6 the stray is on the screen, but the anchor's reach begins at 3.6, so nothing is seen.
    // At 3.4 the reach begins at 2.4 and the stray appears, while the other two, whose left edge
    // is at 3.5, stay out. At -3.9 the reach ends at -2.9 and all three are gone.
    EXPECT_EQ(seen, ".S.CT.cts..CTS.");
    // A reach of 0 takes the promise back: the stray is judged by its own place again, though the
    // anchor is far off.
    stray.SetCullingReach(anchor, 0.f);
    anchor.SetPosition2D({-5.f, 0.f});
    stray.Owner().SetPosition2D({0.f, 0.f});
    RunFrames();
    EXPECT_TRUE(stray.IsVisible());
    EXPECT_FALSE(culled.IsVisible());

    // An anchor outside the branch may go first: the promise goes with it.
    Node& aside = Stage().CreateChild("Aside");
    // This anchor is not the stray's parent, so destroying it leaves the stray where it is, with
    // no anchor to be judged by.
    aside.SetPosition2D({-5.f, 0.f});
    stray.SetCullingReach(aside, 1.f);
    RunFrames();
    EXPECT_FALSE(stray.IsVisible());
    DestroyImmediate(aside);
    RunFrames();
    EXPECT_TRUE(stray.IsVisible());
    // And a promise made again around the anchor on the screen, then taken back while off it.
    stray.SetCullingReach(anchor, 1.f);
    anchor.SetPosition2D({0.f, 0.f});
    stray.Owner().SetPosition2D({0.f, 0.f});
    RunFrames();
    EXPECT_TRUE(stray.IsVisible());
    anchor.SetPosition2D({-5.f, 0.f});
    stray.Owner().SetPosition2D({0.f, 0.f});
    RunFrames();
    EXPECT_FALSE(stray.IsVisible());
    // Nothing moves here; taking the promise back has to be enough for the stray to be judged
    // anew.
    stray.SetCullingReach(anchor, 0.f);
    RunFrames();
    EXPECT_TRUE(stray.IsVisible());
    DestroyImmediate(anchor);
}

// A line keeps its world box between changes: after each change, it is the box of a new line made as it stands.
TEST_F(RenderGallery, ALinesKeptBoxIsAFreshLinesAfterEveryChange) {
    Node& holder = Stage().CreateChild("Holder");
    auto& line = holder.CreateChild("Line").Add<LineRenderer>();
    line.SetPositions(std::vector<Vector3>{{-1.f, 0.f, 0.f}, {1.f, 1.f, 0.f}, {2.f, -1.f, 0.f}});
    const auto fresh = [&] {
        auto& twin = line.Owner().CreateChild("Twin").Add<LineRenderer>();
        // The twin is moved out from under the line to hang beside the holder. The line's world
        // position can serve as its local one because the stage stays at the origin and the steps
        // only move nodes, never turn or scale them.
        twin.Owner().SetParent(holder.Parent() ? *holder.Parent() : holder, /*keepWorldPose=*/false);
        twin.Owner().SetLocalPosition(line.Owner().Position());
        twin.SetPositions(line.Positions());
        twin.SetUseWorldSpace(line.UsesWorldSpace());
        twin.SetWidthMultiplier(line.WidthMultiplier());
        twin.SetWidthCurve(line.WidthCurve());
        const Bounds box = twin.WorldBounds();
        DestroyImmediate(twin.Owner());
        return box;
    };
    struct Step {
        std::string_view what;
        std::function<void()> change;
    };
    // The changes pile up, so later steps also try the line with the points, widths and places
    // that earlier ones left.
    const Step steps[] = {
        {"nothing yet", [] {}},
        {"a point moves", [&] { line.SetPosition(1, {1.f, 5.f, 0.f}); }},
        {"the points are replaced", [&] { line.SetPositions(std::vector<Vector3>{{0.f, 0.f, 0.f}, {3.f, 0.f, 0.f}}); }},
        {"a point is added", [&] { line.SetPositionCount(3); }},
        {"the parent moves, the points in world space", [&] { holder.SetPosition2D({2.f, 2.f}); }},
        {"the points follow the node", [&] { line.SetUseWorldSpace(false); }},
        {"the parent moves", [&] { holder.SetPosition2D({-3.f, 1.f}); }},
        {"the node moves", [&] { line.Owner().SetLocalPosition({0.f, -2.f, 0.f}); }},
        {"the width grows", [&] { line.SetWidthMultiplier(3.f); }},
        {"the widths change", [&] { line.SetWidths(0.5f, 4.f); }},
        {"the curve changes", [&] { line.SetWidthCurve(AnimationCurve::Constant(2.f)); }},
        {"back to world space", [&] { line.SetUseWorldSpace(true); }},
    };
    for (const Step& step : steps) {
        step.change();
        // Reads the box once so that one is kept; the second read then has to match a box worked
        // out from nothing.
        line.WorldBounds();
        EXPECT_EQ(line.WorldBounds(), fresh()) << step.what;
    }
    DestroyImmediate(holder);
}

TEST_F(RenderGallery, LinesHaveRoundEndsAndTrailsExpire) {
    auto& line = Stage().CreateChild("Line").Add<LineRenderer>();
    line.SetPositions(std::vector<Vector3>{{-2.f, 2.f, 0.f}, {-1.f, 4.f, 0.f}, {0.f, 2.f, 0.f}, {2.f, 2.f, 0.f}});
    // Half the width is 0.3. The round end covers (2.25, 2), 0.25 from the last point, but not
    // (2.26, 2.26), which is 0.37 away and which a square end would cover. The corner at (-1, 4)
    // likewise reaches 4.25 and not 4.35.
    line.SetWidthMultiplier(0.6f);
    line.SetColors(Red.WithAlpha(0.6f), Yellow);
    line.SetCapVertices(6);
    line.SetCornerVertices(6);
    auto& trail = Stage().CreateChild("Trail").Add<TrailRenderer>();
    trail.SetLifetime(0.5f);
    trail.SetWidths(0.5f, 0.f);
    trail.SetCapVertices(6);
    // A circle of radius 1.8 around (0, -2) at 5 degrees a frame. The 61 places span 300 degrees,
    // so the path never crosses itself.
    const auto placeAt = [](int frame) { return Vector2(0.f, -2.f) + FromHeading(frame * 5.f) * 1.8f; };
    for (int frame = 0; frame <= 60; ++frame) {
        trail.Owner().SetPosition2D(placeAt(frame));
        RunFrames();
    }

    Shoot("strips");
    EXPECT_TRUE(Matches(PixelAt(2.25f, 2.f), Yellow));
    EXPECT_TRUE(Matches(PixelAt(2.26f, 2.26f), Backdrop));
    EXPECT_FALSE(Matches(PixelAt(-1.f, 4.25f), Backdrop));
    EXPECT_TRUE(Matches(PixelAt(-1.f, 4.35f), Backdrop));
    // The place of frame 45 is 15 frames old and still within the lifetime of half a second; that
    // of frame 25 is 35 frames old and past it.
    EXPECT_TRUE(Matches(PixelAt({placeAt(45), 0.f}), White));
    EXPECT_TRUE(Matches(PixelAt({placeAt(25), 0.f}), Backdrop));

    trail.SetEmitting(false);
    // 0.6 seconds outlast the lifetime of 0.5, so with no new points the trail empties.
    RunSeconds(0.6f);
    EXPECT_EQ(trail.PositionCount(), 0);
}

// A line keeps its points between frames: its box and its mesh follow every change of them, and of its node's
// transform where the points lie in the node's space.
TEST_F(RenderGallery, ALinesBoxFollowsItsPointsAndTheNodeThatItsPointsLieIn) {
    Node& node = Stage().CreateChild("Line");
    auto& line = node.Add<LineRenderer>();
    // With no width the box is exactly that of the points.
    line.SetWidthMultiplier(0.f);
    line.SetPositions(std::vector<Vector3>{{0.f, 0.f, 0.f}, {2.f, 1.f, 0.f}});
    const auto box = [&line] { return std::pair(line.WorldBounds().min, line.WorldBounds().max); };
    EXPECT_EQ(box(), std::pair(Vector3(0.f), Vector3(2.f, 1.f, 0.f)));

    node.SetPosition({10.f, 0.f, 0.f});
    EXPECT_EQ(box(), std::pair(Vector3(0.f), Vector3(2.f, 1.f, 0.f))) << "in the world's space";
    line.SetUseWorldSpace(false);
    EXPECT_EQ(box(), std::pair(Vector3(10.f, 0.f, 0.f), Vector3(12.f, 1.f, 0.f)));
    // The scale works on the points around the node: 10 + 2 * 2 = 14.
    node.SetLocalScale(2.f);
    EXPECT_EQ(box(), std::pair(Vector3(10.f, 0.f, 0.f), Vector3(14.f, 2.f, 0.f)));
    Stage().SetPosition({0.f, 5.f, 0.f});
    EXPECT_EQ(box(), std::pair(Vector3(10.f, 5.f, 0.f), Vector3(14.f, 7.f, 0.f))) << "a parent moved";
    Stage().SetPosition({});
    node.SetLocalScale(1.f);

    line.SetPosition(1, {3.f, -1.f, 0.f});
    EXPECT_EQ(box(), std::pair(Vector3(10.f, -1.f, 0.f), Vector3(13.f, 0.f, 0.f)));
    // Until it is set, the added point must not widen the box.
    line.SetPositionCount(3);
    EXPECT_EQ(box(), std::pair(Vector3(10.f, -1.f, 0.f), Vector3(13.f, 0.f, 0.f)));
    // The node is at x = 10, so -4 in its space becomes 6 and the minimum moves out.
    line.SetPosition(2, {-4.f, 0.f, 1.f});
    EXPECT_EQ(box(), std::pair(Vector3(6.f, -1.f, 0.f), Vector3(13.f, 0.f, 1.f)));
    line.SetPositions(std::vector<Vector3>{{1.f, 1.f, 1.f}, {1.f, 2.f, 1.f}});
    EXPECT_EQ(box(), std::pair(Vector3(11.f, 1.f, 1.f), Vector3(11.f, 2.f, 1.f)));
    line.SetUseWorldSpace(true);
    EXPECT_EQ(box(), std::pair(Vector3(1.f, 1.f, 1.f), Vector3(1.f, 2.f, 1.f)));
    const Ref<Mesh>& flat = line.BakeFlatMesh();
    ASSERT_TRUE(flat);
    float highest = 0.f;
    for (int vertex = 0; vertex < flat->VertexCount(); ++vertex) {
        // With zero width the highest vertex lies on the line itself, at the y of 2 just set;
        // points from before would give a lower one.
        highest = std::max(highest, flat->Position(vertex).y);
    }
    EXPECT_EQ(highest, 2.f) << "the mesh is made of the points of now";
}

TEST_F(RenderGallery, PicturesSurviveAFileAndDamagedOnesAreRefused) {
    Bitmap picture(3, 2, {1, 2, 3, 4});
    // One red pixel in a corner would show a flipped picture, and the alpha of 4 around it shows
    // whether faint colours come back unaltered.
    picture.At(2, 0) = Red;
    const auto file = TempFolder() / "picture.png";
    ASSERT_TRUE(picture.SavePng(file));
    EXPECT_EQ(Bitmap::LoadPng(file)->pixels, picture.pixels);
    EXPECT_FALSE(picture.SavePng(TempFolder() / "absent" / "picture.png"));
    EXPECT_FALSE(Bitmap(0, 0).SavePng(TempFolder() / "empty.png"));

    const std::string bytes = Files::Read(file);
    const auto damaged = TempFolder() / "damaged.png";
    // A PNG ends in a chunk of 12 bytes, so a cut of 25 also reaches into the chunk before it.
    Files::Replace(damaged, std::string_view(bytes).substr(0, bytes.size() - 25));
    EXPECT_FALSE(Bitmap::LoadPng(damaged));
    EXPECT_FALSE(Bitmap::LoadPng(TempFolder() / "absent.png"));
}

} // namespace
} // namespace Corvel
