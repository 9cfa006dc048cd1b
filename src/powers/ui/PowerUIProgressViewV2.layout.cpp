/*
 * Builds the reskinned gauge: a root that follows its target, a shockwave on the ground and a
 * world-space canvas with ring and label. The nesting matters to the view, because the fade group
 * carries the alpha, the container the pop and the node inside it the pulse, with the label beside
 * the container so that it pulses on its own. Build fills the handles the view works with, and
 * leaves the target to follow to whoever takes GetFollowTarget.
 */
#include "powers/ui/PowerUIProgressViewV2.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/particles/ParticleImage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "ui/kit/Kit.h"
#include "ui/playerhud/PlayerHudView.h"

namespace Corvel {

using namespace Kit;

namespace {

/// Whether the hint was shown enough in this run, for this kind of gauge.
struct ReskinnedHintSession {
    // Asked for by type, like its classic counterpart, so each kind of gauge has its own flag.
    // Gauges of this kind share it, and it outlives any one of them.
    bool isShownThisSession = false;
};

/// Over the players' tags.
constexpr int GaugeSortingOrder = 210;
// In canvas units, like the sizes in Build; the canvas's own scale turns them into world units.
constexpr float GaugeDiameter = 110.f;
/// In world units: the gauge hangs above the character's head, toward the tilted camera.
constexpr Vector3 FollowOffset{0.f, 1.2f, -10.f};

/// Sparks that leave the ring while it is full.
ParticleEffect RingSparks() {
    // At 18 sparks a second and 0.6 seconds of life at most, about 11 are alive together, so the
    // cap of 24 isn't reached. The radius of 55 puts them on the edge of the disc.
    return {.sprite = "particles/spark",
            .duration = 0.6f,
            .loop = true,
            .playOnEnable = false,
            .maxParticles = 24,
            .rateOverTime = 18.f,
            .shape = ParticleShape::Ring(GaugeDiameter * 0.5f),
            .lifetime = {0.35f, 0.6f},
            .speed = {40.f, 90.f},
            .size = {14.f, 24.f},
            .rotation = {0.f, 360.f},
            .sizeOverLife = {{0.f, 0.4f}, {0.3f, 1.f}, {1.f, 0.f}}};
}

/// A ripple over the ground around the character, once a second while full.
ParticleEffect Shockwave() {
    // One burst of one particle per one-second loop, each living 0.8 seconds, so a ripple is gone
    // before the next begins. It keeps its full alpha for the first 40% of its life, 0.32 seconds,
    // and then fades to nothing. World space leaves a ripple where it began while the character
    // moves on.
    return {.sprite = "particles/ring",
            .facing = ParticleFacing::Flat,
            .duration = 1.f,
            .loop = true,
            .playOnEnable = false,
            .space = ParticleSpace::World,
            .maxParticles = 3,
            .bursts = {{1}},
            .lifetime = 0.8f,
            .size = 5.f,
            .color = Colors::White.WithAlpha(0.7f),
            .sizeOverLife = {{0.f, 0.3f}, {1.f, 1.f}},
            .colorOverLife = Gradient::Fade({{0.4f, 1.f}, {1.f, 0.f}})};
}

} // namespace

Ref<PowerUIProgressViewV2> PowerUIProgressViewV2::Build(Node& parent) {
    Draft root(parent, "PowersUI2");
    auto& view = root->Add<PowerUIProgressViewV2>();
    view._followTarget = root->Add<FollowTarget>();
    view._followTarget->offset = FollowOffset;

    view._shockwaveParticles = ParticleSystem::Build(*root, "Shockwave", Shockwave());
    // Takes back the root's offset: (0, 1.2, -10) plus (0, -1.2, 10) is zero, so the ripple lies
    // at the followed point and not up where the gauge hangs. Deriving it from FollowOffset keeps
    // the two in step.
    view._shockwaveParticles->Owner().SetLocalPosition({0.f, -FollowOffset.y, -FollowOffset.z});

    const auto canvas = Make<Canvas>(root, "Gauge", CanvasSpace::World).Size(GaugeDiameter * 3.f, GaugeDiameter * 2.f);
    // Gives the canvas the scale that PlayerHudView uses, so a size of 110 here matches 110 there.
    canvas.GetNode().SetLocalScale(1.f / PlayerHudView::CanvasUnitsPerUnit);
    // The gauge only displays, and mustn't catch touches meant for what lies behind it.
    canvas->SetReceivesPointer(false);
    canvas->SetSortingOrder(GaugeSortingOrder);

    const auto group = FadeGroup(canvas, "Group").Fill();
    view._canvasGroup = group;
    const auto container = Group(group, "Fill").Size(GaugeDiameter).On(Anchor::Center);
    view._fillContainer = container.GetNode();
    // A node of its own inside the container, because the pulse and the pop would otherwise write
    // the same scale. The two multiply: a target scale of 1.2 at the peak of the pulse, 1.155,
    // shows at about 1.39.
    const auto pulse = Group(container, "Pulse").Fill();
    view._fillScaleTransform = pulse.GetNode();
    Disc(pulse, Theme::Ink.WithAlpha(0.55f), GaugeDiameter).On(Anchor::Center);
    const auto ring = Ring(pulse, GaugeDiameter - 8.f, Tones::Reward, Ground::Color).On(Anchor::Center);
    view._fillImage = ring.fill;
    Symbol(pulse, "bolt", GaugeDiameter * 0.5f).On(Anchor::Center);
    // Fills the pulse node, so it turns about the ring's centre and carries the glow round the
    // edge.
    const auto glowPivot = Group(pulse, "GlowPivot").Fill();
    Glow(glowPivot, Colors::White, 40.f).On(Anchor::Top, 0.f, -4.f);
    view._fillGlow = glowPivot.GetNode();
    // Built under the container and not under the pulse node, so the sparks follow the pop but
    // don't swell with the ring.
    view._ringParticles = ParticleImage::Build(container, "Sparks", RingSparks());

    const auto label =
        Group(group, "Cta").Size(GaugeDiameter * 3.f, 60.f).On(Anchor::Center, 0.f, GaugeDiameter * 0.8f);
    view._textContainer = label.GetNode();
    // Drawn ten times as large and shown at a tenth, so that it stays sharp while it pops.
    const auto text =
        Title(label, "CharacterPowers/cp_gauge_cta", 440.f).Size(GaugeDiameter * 30.f, 600.f).On(Anchor::Center);
    view._text = text;
    // The label is told its shown scale, so that its own tweens can end at a tenth and not at 1.
    // Like the handles, `_cta` has to exist before Initialize runs.
    view._cta.emplace(view._text, HintDelaySeconds, LabelShownScale,
                      Engine::UntilShutdown<ReskinnedHintSession>().isShownThisSession);
    // At a tenth, the 3300 by 600 text box covers 330 by 60, exactly the size of the label node
    // around it.
    text.GetNode().SetLocalScale(LabelShownScale);
    text.GetNode().SetActive(false);
    return root.Wake(view);
}

} // namespace Corvel
