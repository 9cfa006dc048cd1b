/*
 * Builds a lava pool's node tree and the splash that marks its drop. The ground art is sized for a
 * radius of about one, so the scale that the view gives the container is the pool's radius.
 * Sprites, particles and the killer all sit in that container, which starts inactive and is shown
 * by Activate.
 */
#include "engine/art/Art.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/fire/LavaSplatterPower.h"
#include "powers/shock/ShockEffects.h"

namespace Corvel {

namespace {

constexpr Color Lava{1.f, 0.36f, 0.08f, 1.f};
constexpr Color Crust{0.55f, 0.12f, 0.05f, 1.f};
constexpr Color Glow{1.f, 0.75f, 0.2f, 1.f};

// The loop emits 10 a second that live at most 0.9 s, so about 9 are alive at once. The other form
// is a single burst of 16.
ParticleEffect Bubbles(bool loop) {
    return {.sprite = "particles/glow",
            .loop = loop,
            .maxParticles = 40,
            .rateOverTime = loop ? 10.f : 0.f,
            .bursts = loop ? std::vector<ParticleBurst>{} : std::vector<ParticleBurst>{{16}},
            .shape = ParticleShape::Circle(0.8f),
            .lifetime = {0.5f, 0.9f},
            .speed = {0.1f, 0.4f},
            .size = {0.2f, 0.45f},
            .color = ParticleColor(Glow, Lava),
            .sizeOverLife = OverLife::Shrink()};
}

Ref<ParticleSystem> LavaSplash(Node& parent) {
    ParticleEffect splash = Bubbles(false);
    splash.sprite = "particles/drop";
    splash.speed = {3.f, 6.f};
    // The pull of 18 works against the push of 4, so a drop turns back after about 0.22 s (4 / 18)
    // and is level again after about 0.44 s, within its shortest life of 0.5 s.
    splash.gravity = Axis::Forward * 18.f;
    splash.velocity = Axis::Back * 4.f;
    return ParticleSystem::Build(parent, "LavaSplash", splash);
}

} // namespace

Ref<LavaSplatterView> LavaSplatterView::Build(Node& parent) {
    struct PoolArt {
        PoolArt() {
            Ground->SetQueue(GroundQueue::Splashes);
            // Drawn whatever the depth buffer holds and without writing to it, so its place in the
            // picture comes from the render queue.
            Ground->SetDepth(CompareFunction::Always, /*write=*/false);
        }
        Ref<Material> Ground = Material::Create("sprite");
    };
    const auto& art = Engine::UntilShutdown<PoolArt>();
    Draft root(parent, "LavaPool");
    root->SetLayer(GameLayers::IngameOnly);
    auto& pool = root->Add<LavaSplatterView>();
    Node& container = root->CreateChild("Container", /*active=*/false);
    pool._container = container;
    auto& crust = container.CreateChild("Crust").Add<SpriteRenderer>();
    crust.SetSprite(Art::Get("particles/splat"));
    // Wider than the lava by 0.15 on each side, which leaves a dark rim; at a radius of 10 that is
    // 1.5 units.
    crust.SetSize(Vector2(2.3f));
    crust.SetMaterial(art.Ground);
    crust.SetColor(Crust);
    auto& lava = container.CreateChild("Lava").Add<SpriteRenderer>();
    lava.SetSprite(Art::Get("particles/splat"));
    lava.SetSize(Vector2(2.f));
    lava.SetMaterial(art.Ground);
    lava.SetColor(Lava);
    pool._loopingParticle = ParticleSystem::Build(container, "Bubbles", Bubbles(true))->Owner();
    pool._endParticle = ParticleSystem::Build(container, "Cooling", Bubbles(false))->Owner();
    ParticleEffect sparks = ShockEffects::Sparks(12.f);
    sparks.color = ParticleColor(Glow);
    // Otherwise the sparks would go off as soon as the container is shown, and not when the view
    // plays them at full size.
    sparks.playOnEnable = false;
    pool._additionalEffects.push_back(ParticleSystem::Build(container, "Sparks", sparks));
    PowerKillerCollider& killer = ShockEffects::AddKiller(container.CreateChild("Killer"), /*sensesTrails=*/true);
    pool._powerKillerCollider = killer;
    pool._collider = killer.Owner().Get<CircleCollider>();
    pool._customCollider = killer.Owner().Get<CustomCircleTrigger>();
    // Passes its goal before settling: a radius of 10 swells to 10.8 at 70% of the time, then
    // returns to 10.
    pool._enterAnimationCurve = AnimationCurve{{0.f, 0.f, 0.f, 2.5f}, {0.7f, 1.08f}, {1.f, 1.f}};
    pool._exitAnimationCurve = AnimationCurve{{0.f, 1.f}, {1.f, 0.f}};
    return root.Wake(pool);
}

LavaSplatterPowerViewConfig::LavaSplatterPowerViewConfig() {
    // Set in this file because LavaSplash is local to it.
    LavaSplatterSpawnPrefab = LavaSplash;
}

} // namespace Corvel
