/*
 * Builds one pedestal from flat shapes: a cylinder, a light behind it and a glow on it, a holder
 * for the skin, and the cloud and trail particles. All offsets are measured from the root, a point
 * of zero size at the centre of the cylinder's top. What has to stretch with the pedestal's moves
 * hangs from the body, while the back light and the particles hang from the root and keep their
 * shape.
 */
#include "characters/carousel/CharacterPedestal.h"

#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "ui/effects/UIGradient.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float TopWidth = 460.f;
/// The top of the cylinder as it is seen from the front.
constexpr float TopSquash = 0.32f;
constexpr float SideHeight = 70.f;
constexpr Color TopColor = Color::Hex(0xFBF6EA);
constexpr Color SideColor = Color::Hex(0xD9C7A3);

// A single burst of 14 puffs that drift slowly upwards. It doesn't play on enable, but waits for
// the Emit trigger of the animator that holds it.
Handle<ParticleImage> Puffs(Node& parent) {
    return ParticleImage::Build(parent, "Clouds",
                                {.sprite = "particles/puff",
                                 .playOnEnable = false,
                                 .unscaledTime = true,
                                 .bursts = {{.count = 14}},
                                 .shape = ParticleShape::Ring(TopWidth * 0.42f),
                                 .lifetime = {0.6f, 1.f},
                                 .speed = {80, 220},
                                 .size = {70, 130},
                                 .rotation = {0, 360},
                                 .color = ParticleColor(Colors::White.WithAlpha(0.9f)),
                                 .velocity = {0, 60, 0},
                                 .drag = 2.f,
                                 .colorOverLife = OverLife::FadeOut()});
}

// Two bursts, 24 sparks and then 16 more after 0.15 s, thrown upwards much faster than the puffs.
// No colour is set here, since PlayTrails gives one with each call.
Handle<ParticleImage> Trails(Node& parent) {
    return ParticleImage::Build(parent, "Trails",
                                {.sprite = "particles/spark",
                                 .playOnEnable = false,
                                 .unscaledTime = true,
                                 .bursts = {{.count = 24}, {.count = 16, .time = 0.15f}},
                                 .shape = ParticleShape::Ring(TopWidth * 0.45f),
                                 .lifetime = {0.7f, 1.2f},
                                 .speed = {40, 120},
                                 .size = {30, 60},
                                 .velocity = {0, 520, 0},
                                 .drag = 1.2f,
                                 .colorOverLife = OverLife::FadeOut()});
}

} // namespace

Ref<CharacterPedestal> CharacterPedestal::Build(Node& parent, std::string name, float height) {
    Draft root(parent, std::move(name));
    Place(*root).Size(0.f);
    auto& pedestal = root->Add<CharacterPedestal>();

    // Sized from the character: for a height of 430 the light is 623.5 tall with its centre at
    // 301, so it reaches from just below the root, -10.75, to 612.75, well above the head.
    const auto back =
        Box(root, Colors::White, 160.f).Size(TopWidth * 0.8f, height * 1.45f).On(Anchor::Center, 0.f, height * 0.7f);
    back.Add<UIGradient>(Colors::Cyan.WithAlpha(0.f), Colors::Cyan, 0.f);
    // The idle pulse animates the fill between 0.8 and 1, and filling from the bottom makes that
    // move the upper edge while the foot stays put.
    back->SetFillMethod(FillMethod::FromBottom);
    back->SetAlpha(0.5f);
    pedestal.backLight = back;

    const auto body = Group(root, "Body").Size(0.f).On(Anchor::Center);
    // The top disc is 460 * 0.32 = 147.2 high, from -73.6 to 73.6. The side is 217.2 high and
    // centred at -35, from -143.6 to 73.6, so it meets the far rim of the disc and shows 70 below
    // the near one.
    const auto side = Box(body, SideColor, RoundedBox::Round)
                          .Size(TopWidth, TopWidth * TopSquash + SideHeight)
                          .On(Anchor::Center, 0.f, -SideHeight * 0.5f);
    side.GetRect().Owner().SetName("Side");
    const auto top = Disc(body, TopColor, TopWidth).On(Anchor::Center).Named("Cylinder");
    top.GetNode().SetLocalScale({1.f, TopSquash, 1.f});
    pedestal.cylinder = top;
    Disc(body, Color::Hex(0x232A4D, 0.16f), TopWidth * 0.62f)
        .On(Anchor::Center)
        .GetNode()
        .SetLocalScale({1.f, TopSquash, 1.f});

    const auto front = Glow(body, Colors::Cyan.WithAlpha(0.75f), TopWidth * 1.15f).On(Anchor::Center, 0.f, -12.f);
    front.GetNode().SetLocalScale({1.f, TopSquash * 1.2f, 1.f});
    front->SetFillMethod(FillMethod::FromBottom);
    pedestal.frontLight = front;

    const auto holder = Group(body, "SkinHolder").Size(0.f).On(Anchor::Center);
    pedestal.skinHolder = holder.GetNode();
    pedestal.legacySkinAnimator = holder.Add<LegacySkinAnimator>();
    // Stays off until a classic skin stands here; otherwise the sway would also rock skins that
    // have moves of their own.
    pedestal.legacySkinAnimator->SetEnabled(false);

    auto& animator = body.Add<CharacterPedestalAnimator>();
    animator.Body = body.GetNode();
    pedestal.pedestalAnimator = animator;
    const auto clouds = Group(root, "CloudsFX").Size(0.f).On(Anchor::Center).Lift(40);
    auto& cloudsAnimator = clouds.Add<CharacterPedestalAnimator>();
    cloudsAnimator.Clouds = Puffs(clouds);
    pedestal.cloudsFX = cloudsAnimator;
    pedestal.trailFx = Trails(Group(root, "TrailFX").Size(0.f).On(Anchor::Center).Lift(40));
    // Waking comes after both light handles are filled, because RunIdleLights starts no pulse
    // while either is empty.
    return root.Wake(pedestal);
}

} // namespace Corvel
