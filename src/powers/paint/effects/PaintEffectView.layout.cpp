/*
 * Builds the node trees and particle effects of the paint views. Each Build makes a Skeleton with
 * the view on its root, fills the paint node, and the splash node where there is one to show,
 * through PowerVfxDraft, hands the results to Bind and wakes the root last, so that the view wakes
 * with its parts in place. The helper functions only describe particles; the draft that takes them
 * decides whether they get the owner's colour.
 */
#include "powers/paint/effects/PaintEffectView.h"

#include "engine/art/Art.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/vfx/utilities/VfxSortingLayerController.h"
#include "powers/paint/effects/PowerVfxDraft.h"

namespace Corvel {

// The paint is laid out for a radius of 1 and scaled to the radius of each activation.

namespace {

constexpr float Lift = 0.05f;

/// For what lies flat on the ground: over the zones, and under shadows and characters.
struct GroundMaterial {
    GroundMaterial() {
        Flat->SetQueue(GroundQueue::Splashes);
        // The depth test passes everywhere, so the queue alone settles what this covers, and
        // without depth writes it does not block what is drawn later.
        Flat->SetDepth(CompareFunction::Always, /*write=*/false);
    }

    // Member initialisers run before the constructor's body, so the material exists when the body
    // sets it up.
    Ref<Material> Flat = Material::Create("sprite");
};

/// A soft disc two units across, which the paint's scale makes the radius of its area.
Handle<SpriteRenderer> Puddle(Node& paint) {
    auto& puddle = paint.CreateChild("Puddle").Add<SpriteRenderer>();
    puddle.SetSprite(Art::Get("particles/dot"));
    // Reaches 1.1 from the middle, a little past the radius of 1.
    puddle.SetSize(Vector2(2.2f));
    // The puddles share this material, so an owner's colour belongs on the renderer and not here.
    puddle.SetMaterial(Engine::UntilShutdown<GroundMaterial>().Flat);
    return puddle;
}

/// Rings that close in from the rim.
ParticleEffect Gathering(float seconds, int rings) {
    // The count of rings divides the time, so it must be above zero. For 1 second and 3 rings, one
    // starts every 0.33 seconds and lives 0.4, so each overlaps the next a little; it shrinks from
    // 2 units across to 0.7.
    return {.sprite = "particles/ring",
            .facing = ParticleFacing::Flat,
            .duration = seconds,
            .maxParticles = rings + 1,
            .bursts = {{1, 0.f, rings, seconds / static_cast<float>(rings)}},
            .lifetime = seconds / static_cast<float>(rings) * 1.2f,
            .size = 2.f,
            .sizeOverLife = {{0.f, 1.f}, {1.f, 0.35f}},
            .colorOverLife = Gradient::Fade({{0.f, 0.f}, {0.3f, 0.9f}, {1.f, 0.f}})};
}

/// A ring that spreads from the middle to the rim.
ParticleEffect Wave(float seconds, float alpha) {
    // The ring grows from about 0.1 to 2.1 units across, just past the rim, and starts to fade at
    // 60% of its life.
    return {.sprite = "particles/ring",
            .facing = ParticleFacing::Flat,
            .duration = seconds,
            .maxParticles = 2,
            .bursts = {{1}},
            .lifetime = seconds,
            .size = 2.1f,
            .color = Colors::White.WithAlpha(alpha),
            .sizeOverLife = {{0.f, 0.05f, 0.f, 1.6f}, {1.f, 1.f}},
            .colorOverLife = Gradient::Fade({{0.6f, 1.f}, {1.f, 0.f}})};
}

/// Drops that rain down over the disc while it soaks in.
ParticleEffect Rain(float seconds, int count) {
    // The count serves both as the emission rate and as the cap on living drops.
    return {.sprite = "particles/drop",
            .duration = seconds,
            .maxParticles = count,
            .rateOverLifetime = static_cast<float>(count),
            .shape = ParticleShape::Circle(0.9f),
            .lifetime = {0.25f, 0.4f},
            .size = {0.12f, 0.2f},
            .velocity = Axis::Forward * 1.5f,
            .sizeOverLife = OverLife::Pop()};
}

/// Drops thrown up and out of the disc.
ParticleEffect Splash(int count, float speed) {
    // The whole count leaves in one burst, so the cap must be no smaller. A speed of 2.6 gives
    // drops between 1.56 and 2.6. Forward points down here, which brings them back to the ground.
    return {.sprite = "particles/drop",
            .facing = ParticleFacing::Velocity,
            .stretch = 0.02f,
            .maxParticles = count,
            .bursts = {{static_cast<float>(count)}},
            .shape = ParticleShape::Cone(62.f, 0.5f),
            .lifetime = {0.35f, 0.6f},
            .speed = {0.6f * speed, speed},
            .size = {0.1f, 0.18f},
            .gravity = Axis::Forward * 8.f,
            .sizeOverLife = {{0.55f, 1.f}, {1.f, 0.f}}};
}

/// A spray that leaves toward +y, as far as the rim.
ParticleEffect Spray(float seconds, int count) {
    // Speed times lifetime gives a reach of 0.77 to 1.26 units before drag shortens it, which
    // lands the drops around the rim at 1.
    return {.sprite = "particles/drop",
            .facing = ParticleFacing::Velocity,
            .stretch = 0.05f,
            .duration = seconds,
            .maxParticles = count,
            .rateOverLifetime = static_cast<float>(count),
            .shape = ParticleShape::Fan(40.f, 0.05f),
            .lifetime = {0.7f, 0.9f},
            .speed = {1.1f, 1.4f},
            .size = {0.1f, 0.2f},
            .drag = 0.5f,
            .sizeOverLife = {{0.f, 0.4f}, {0.2f, 1.f}, {1.f, 0.6f}}};
}

/// Blots that the spray leaves on the ground.
ParticleEffect Blots(float seconds, int count) {
    // The fan has the spray's angle but a size of 1 instead of 0.05, so blots appear out across
    // the cone and not at its tip. The random turn hides that they share one sprite.
    return {.sprite = "particles/splat",
            .facing = ParticleFacing::Flat,
            .duration = seconds,
            .maxParticles = count,
            .rateOverLifetime = static_cast<float>(count),
            .shape = ParticleShape::Fan(40.f, 1.f),
            .lifetime = {0.5f, 0.8f},
            .size = {0.25f, 0.45f},
            .rotation = {0.f, 360.f},
            .sizeOverLife = OverLife::Pop()};
}

ParticleEffect Flash(float size) {
    return {.sprite = "particles/glow",
            .maxParticles = 2,
            .bursts = {{1}},
            .lifetime = 0.25f,
            .size = size,
            .sizeOverLife = OverLife::Pop()};
}

template <class View>
struct Skeleton {
    // Paint and splash are siblings under the root, so that hiding or scaling one leaves the other
    // alone.
    Skeleton(Node& parent, std::string name) : root(parent, std::move(name)), view(root->Add<View>()) {
        paint = &root->CreateChild("Paint");
        splash = &root->CreateChild("Splash");
        // Just over the tops of the zones, which the paint lies on.
        paint->SetLocalPosition(Axis::Back * Lift);
        splash->SetLocalPosition(Axis::Back * Lift);
    }

    // Has to stay above the view, whose initialiser uses it: members are initialised in the order
    // of their declaration.
    Draft root;
    View& view;
    Node* paint;
    Node* splash;
};

} // namespace

Ref<PaintCircleEffectView> PaintCircleEffectView::Build(Node& parent) {
    // The length the effect is designed for; the view changes the simulation speed to fit the real
    // duration.
    constexpr float Seconds = 1.f;
    Skeleton<PaintCircleEffectView> made(parent, "PaintCircleEffect");
    PowerVfxDraft main(*made.paint, "Soak");
    main.Tinted(Gathering(Seconds, 3)).Tinted(Rain(Seconds, 40));
    PowerVfxDraft splash(*made.splash, "Burst");
    splash.Tinted(Wave(0.45f, 0.9f)).Tinted(Splash(26, 2.6f)).Plain(Flash(1.2f));
    // One controller sorts both effects, so their renderers are joined in a copy of the main list.
    std::vector<Handle<Renderer>> sorted = main.Renderers();
    sorted.insert(sorted.end(), splash.Renderers().begin(), splash.Renderers().end());
    made.view.Bind({.Vfx = main.Done(),
                    .Splash = splash.Done(),
                    .SortingLayer = made.root->Add<VfxSortingLayerController>(std::move(sorted)),
                    .PaintEffect = *made.paint,
                    .PaintSplash = *made.splash,
                    .Puddle = Puddle(*made.paint)});
    return made.root.Wake(made.view);
}

Ref<PaintConeEffectView> PaintConeEffectView::Build(Node& parent) {
    // Must match ConeSeconds in the view's code, which works out from it when to hide the paint.
    constexpr float Seconds = 1.5f;
    Skeleton<PaintConeEffectView> made(parent, "PaintConeEffect");
    PowerVfxDraft main(*made.paint, "Spray");
    // Emission stops after 0.9 of the 1.5 seconds, which leaves time for what is already in the
    // air.
    main.Tinted(Spray(Seconds * 0.6f, 60)).Tinted(Blots(Seconds * 0.6f, 18));
    // A draft of its own gives the mist its own instance view, so its speed can differ from the
    // main effect's.
    PowerVfxDraft variable(*made.paint, "Mist");
    ParticleEffect mist = Spray(Seconds * 0.6f, 24);
    mist.sprite = "particles/puff";
    mist.size = {0.3f, 0.5f};
    mist.colorOverLife = OverLife::FadeOut();
    variable.Tinted(std::move(mist));
    made.view._particleWithVariableSpeed = variable.Done();
    // Durations up to 0.2 seconds run at 1.4 and those from 0.5 at 0.8, with a straight line
    // between.
    made.view._speedVariation = {.Short = 1.4f, .Long = 0.8f};
    made.view.Bind({.Vfx = main.Done(), .PaintEffect = *made.paint});
    return made.root.Wake(made.view);
}

Ref<PaintBowlingEffectView> PaintBowlingEffectView::Build(Node& parent) {
    Skeleton<PaintBowlingEffectView> made(parent, "PaintBowlingEffect");
    PowerVfxDraft main(*made.paint, "Strike");
    // The longest of these lives 0.6 seconds, well within the view's fixed 1.35. The flash stays
    // white for any owner.
    main.Tinted(Wave(0.6f, 0.9f)).Tinted(Splash(30, 3.f)).Plain(Flash(1.4f));
    made.view.Bind({.Vfx = main.Done(), .PaintEffect = *made.paint, .Puddle = Puddle(*made.paint)});
    return made.root.Wake(made.view);
}

Ref<TrailPulseEffectView> TrailPulseEffectView::Build(Node& parent) {
    constexpr float Seconds = 0.8f;
    Skeleton<TrailPulseEffectView> made(parent, "TrailPulseEffect");
    PowerVfxDraft main(*made.paint, "Pulse");
    ParticleEffect echo = Wave(Seconds, 0.5f);
    // The echo starts 0.15 seconds late and lives 0.65, so both rings end together at 0.8.
    echo.bursts = {{1, 0.15f}};
    echo.lifetime = Seconds - 0.15f;
    main.Tinted(Wave(Seconds, 0.95f)).Tinted(std::move(echo)).Tinted(Splash(18, 2.2f));
    made.view.Bind({.Vfx = main.Done(), .PaintEffect = *made.paint});
    return made.root.Wake(made.view);
}

Ref<ExpandingPaintEffectView> ExpandingPaintEffectView::Build(Node& parent) {
    constexpr float Seconds = 1.f;
    Skeleton<ExpandingPaintEffectView> made(parent, "ExpandingPaintEffect");
    PowerVfxDraft main(*made.paint, "Spread");
    main.Tinted(Rain(Seconds, 30)).Tinted(Gathering(Seconds, 2));
    // The splash node has the full radius from the start of an activation, while the paint node is
    // still growing toward it.
    PowerVfxDraft splash(*made.splash, "Burst");
    splash.Tinted(Wave(0.45f, 0.9f)).Tinted(Splash(20, 2.4f));
    made.view.Bind(
        {.Vfx = main.Done(), .Splash = splash.Done(), .PaintEffect = *made.paint, .PaintSplash = *made.splash});
    return made.root.Wake(made.view);
}

} // namespace Corvel
