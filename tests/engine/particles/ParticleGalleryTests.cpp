/*
 * Renders particle effects first in the world and then on a canvas, saves pictures of both and
 * compares chosen pixels with colours worked out from the backdrop. Each test builds its effects,
 * runs the clock to a chosen moment, and shoots before it reads pixels or the draw count. The
 * showy effects are there for the picture, while plain squares give colours that can be computed
 * exactly. Where a check falls depends on the layout and on the time run, so changing either means
 * working the points out again.
 */
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/effects/RectMask.h"
#include "engine/particles/ParticleImage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Rendering.h"
#include "engine/tween/Tween.h"
#include "support/CanvasFixture.h"
#include "support/Gallery.h"

namespace Corvel {
namespace {

constexpr Color Gold = Color::Hex(0xFFC233);
constexpr Color Pink = Color::Hex(0xFF7AC2);
constexpr Color Mint = Color::Hex(0x2FD6B8);

class ParticleGallery : public CanvasFixture<Gallery> {
protected:
    Handle<ParticleSystem> Place(float x, float y, ParticleEffect effect) {
        const auto system = ParticleSystem::Build(Stage(), "Effect", std::move(effect));
        system->Owner().SetPosition({x, y, 0.f});
        return system;
    }

    // Turns a screen point into the world point that PixelAt takes, so the canvas test can name
    // pixels by the same numbers that it lays its rectangles out with.
    Color32 ScreenPixel(float x, float y) const { return PixelAt(View().ScreenToWorldPoint({x, y, 1.f})); }
};

TEST_F(ParticleGallery, InTheWorld) {
    Place(-1.3f, 3.4f,
          {.sprite = "particles/star",
           .bursts = {{12}},
           .shape = ParticleShape::Ring(0.2f),
           .speed = 3,
           .size = 0.45f,
           .rotation = {0, 360},
           .color = Gold,
           .drag = 3,
           .spin = 180,
           .sizeOverLife = OverLife::Pop()});
    Place(1.3f, 2.6f,
          {.sprite = "particles/drop",
           .facing = ParticleFacing::Velocity,
           .stretch = 0.04f,
           .loop = true,
           .prewarm = true,
           .rateOverTime = 45,
           .shape = ParticleShape::Fan(35),
           .speed = {4, 5.5f},
           .size = {0.15f, 0.3f},
           .color = {Mint, Colors::White},
           .gravity = {0, -9, 0}});
    Place(-1.3f, 1.6f,
          {.sprite = "particles/confetti",
           .loop = true,
           .prewarm = true,
           .rateOverTime = 30,
           .shape = ParticleShape::Box({2, 0, 0}, Axis::Down),
           .lifetime = 2,
           .speed = {0.8f, 1.2f},
           .size = 0.2f,
           .rotation = {0, 360},
           .color = ParticleColor::OneOf({Gold, Pink, Mint}),
           .tumble = {200, 500},
           .noise = {.strength = 0.4f, .scale = 0.4f},
           .colorOverLife = OverLife::FadeOut()});
    Place(1.3f, 0.6f,
          {.sprite = "particles/glow",
           .blend = ParticleBlend::Additive,
           .loop = true,
           .prewarm = true,
           .rateOverTime = 60,
           .shape = ParticleShape::Ring(1),
           .speed = -0.7f,
           .size = {0.2f, 0.5f},
           .color = Gold,
           .orbit = 200,
           .colorOverLife = OverLife::FadeInOut()});
    // At 7 puffs a unit, the 4.2 units from -2.2 to 2 give about 29. World space leaves them where
    // they were born, and a lifetime of 0.5 s outlasts the 0.4 s run, so the trail is still whole
    // when shot.
    const auto smoke = Place(-2.2f, -2.f,
                             {.sprite = "particles/puff",
                              .loop = true,
                              .space = ParticleSpace::World,
                              .rateOverDistance = 7,
                              .lifetime = 0.5f,
                              .speed = 0.3f,
                              .size = 0.6f,
                              .rotation = {0, 360},
                              .sizeOverLife = OverLife::Shrink()});
    // At an even 10.5 units a second the node passes x 1.2 after about 0.32 s. The puff checked
    // there is then some 0.08 s old and has hardly shrunk.
    Tween::MoveX(smoke->Owner(), 2.f, 0.4f).Ease(Ease::Linear);

    Place(-1.5f, -3.6f, {.sprite = "particles/square", .bursts = {{1}}, .color = Colors::Red.WithAlpha(0.5f)});
    Place(0.f, -3.6f,
          {.sprite = "particles/square", .blend = ParticleBlend::Additive, .bursts = {{1}}, .color = Colors::Red});
    // Starts on top of the additive square. Unless the write below moves it away, it covers the
    // red there and that check fails as well.
    const auto rewritten = Place(0.f, -3.6f, {.sprite = "particles/square", .bursts = {{1}}, .color = Colors::Green});
    rewritten->Owner().SetLocalScale(0.5f);
    RunSeconds(0.4f);
    // The position is local to a node scaled by a half, so 3 lands at 0 + 3 * 0.5 = 1.5 in the
    // world, where green is expected.
    rewritten->Particles()[0].position.x = 3.f;

    Shoot("particles-world");
    EXPECT_TRUE(Matches(PixelAt(-1.5f, -3.6f), Lerp(Backdrop, Colors::Red, 0.5f)));
    EXPECT_TRUE(Matches(PixelAt(0.f, -3.6f), Backdrop + Colors::Red));
    EXPECT_TRUE(Matches(PixelAt(1.5f, -3.6f), Colors::Green));
    // Lies 0.35 to the right of the moved square's centre and must be clear, which bounds the
    // width of the scaled quad.
    EXPECT_TRUE(Matches(PixelAt(1.85f, -3.6f), Backdrop));
    EXPECT_TRUE(Matches(PixelAt(1.2f, -2.f), Colors::White, 40));
}

TEST_F(ParticleGallery, OnTheCanvas) {
    _canvas.SetCamera(View());
    Image& counter = AddImage(_root, {380.f, 860.f, 130.f, 60.f}, Color::Hex(0x232A4D));
    counter.SetBox(RoundedBox::Corners(RoundedBox::Round));
    // The 24 coins are spread over the duration of 0.7 s. At 0.75 s the last has left and none has
    // lived its 0.8 s, so the picture shows the whole flight in the air.
    const auto coins = ParticleImage::Build(_root, "Coins",
                                            {.sprite = "coin",
                                             .duration = 0.7f,
                                             .space = ParticleSpace::World,
                                             .rateOverLifetime = 24,
                                             .lifetime = 0.8f,
                                             .speed = {300, 500},
                                             .size = 56,
                                             .drag = 3,
                                             .tumble = 300});
    coins->SetOrigin(AddRect(_root, {130.f, 480.f, 0.f, 0.f}).Owner());
    coins->SetAttractor(counter.Owner());

    // Larger than the 100 unit rectangles that hold it, so it spills over their edges: centred at
    // x 90 in the window, it reaches from 10 to 170.
    const ParticleEffect block{.sprite = "particles/square", .bursts = {{1}}, .size = 160, .color = Colors::Red};
    Node& window = AddImage(_root, {40.f, 60.f, 100.f, 100.f}).Owner();
    window.Add<RectMask>();
    ParticleImage::Build(window, "Masked", block);
    Node& faded = AddRect(_root, {300.f, 60.f, 100.f, 100.f}).Owner();
    ParticleImage::Build(faded, "Faded", block);
    Tween::Fade(faded.Add<CanvasGroup>(), 0.5f, 0.2f);
    Image& cover = AddImage(_root, {0.f, 90.f, 40.f, 40.f});
    Tween::AnchoredMoveX(cover.GetRectTransform(), 380.f, 0.2f);
    Tween::Tint(cover, Mint, 0.2f);
    // Long enough for the three tweens of 0.2 s to end, so the pixels below see their final
    // values.
    RunSeconds(0.75f);

    Shoot("particles-canvas");
    EXPECT_TRUE(Matches(ScreenPixel(130.f, 110.f), Colors::Red));
    // Inside the block but past the window's right edge at 140, so only the mask can keep the red
    // away.
    EXPECT_TRUE(Matches(ScreenPixel(150.f, 110.f), Backdrop));
    EXPECT_TRUE(Matches(ScreenPixel(330.f, 110.f), Lerp(Backdrop, Colors::Red, 0.5f)));
    // Needs the cover to have moved and taken its tint, and to be drawn over the faded block,
    // which also reaches here.
    EXPECT_TRUE(Matches(ScreenPixel(380.f, 110.f), Mint));
    // The particles share a draw with the canvas's other sprites, and the shapes have one of their own.
    EXPECT_EQ(Rendering::Stats().draws, 2);

    // Added after the draw count is checked, so that the count covers the first scene alone.
    ParticleEffect light = block;
    light.blend = ParticleBlend::Additive;
    ParticleImage::Build(AddRect(_root, {400.f, 300.f, 0.f, 0.f}).Owner(), "Light", light);
    Shoot("particles-canvas-additive");
    EXPECT_TRUE(Matches(ScreenPixel(400.f, 300.f), Backdrop + Colors::Red));
}

} // namespace
} // namespace Corvel
