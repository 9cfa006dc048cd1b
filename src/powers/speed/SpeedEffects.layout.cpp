/*
 * Builds the particle effects as node trees, each under a draft root that is woken once its parts
 * are in place. Most of them start from the common Streaks recipe and override a few fields; the
 * vision aura has a recipe of its own. The territory effect also gets the view component through
 * which it is later shown and coloured.
 */
#include "powers/speed/SpeedEffects.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "powers/speed/TerritorySpeedEffectView.h"

namespace Corvel {

namespace {

// Ink, thin: white would vanish on the pale land.
constexpr Color Streak = Color::Hex(0x232A4D);
constexpr Color Vision = Color::Hex(0x2FD6B8);
/// Half a unit over the ground, where the body is.
constexpr float BodyHeight = -0.5f;

// Particles live in world space and start downwards, against the facing, so they stay behind as
// the player moves on. At 70 a second and at most 0.35 seconds of life, about 25 are alive at
// once, within the limit of 32; raise the limit along with the rate or the lifetime.
ParticleEffect Streaks(float perSecond, float length) {
    return {.sprite = "particles/streak",
            .facing = ParticleFacing::Velocity,
            .stretch = length,
            .loop = true,
            .space = ParticleSpace::World,
            .maxParticles = 32,
            .rateOverTime = perSecond,
            .shape = {.kind = ParticleShapeKind::Box,
                      .size = {2.2f, 0.6f, 0.6f},
                      .direction = Axis::Down,
                      .offset = {0.f, -0.4f, BodyHeight}},
            .lifetime = {0.2f, 0.35f},
            .speed = {5.f, 9.f},
            .size = {0.45f, 0.8f},
            .color = Streak.WithAlpha(0.55f),
            .colorOverLife = OverLife::FadeInOut()};
}

} // namespace

Ref<Node> SpeedEffects::BuildSprinterTrail(Node& parent) {
    Draft root(parent, "SprinterTrail");
    ParticleSystem::Build(root, "Streaks", Streaks(50.f, 0.16f));
    return root.Wake(*root);
}

Ref<Node> SpeedEffects::BuildDashBurst(Node& parent) {
    Draft root(parent, "DashBurst");
    // A rate of 0 leaves the 16 particles of the burst as the only emission, and without looping
    // they come once. The second system loops for as long as the node is active.
    ParticleEffect burst = Streaks(0.f, 0.2f);
    burst.loop = false;
    burst.bursts = {{16.f}};
    burst.speed = {10.f, 16.f};
    ParticleSystem::Build(root, "Burst", std::move(burst));
    ParticleSystem::Build(root, "Lines", Streaks(70.f, 0.25f));
    return root.Wake(*root);
}

Ref<Node> SpeedEffects::BuildVisionAura(Node& parent) {
    Draft root(parent, "VisionAura");
    ParticleSystem::Build(root, "Sparkles",
                          {.sprite = "particles/star",
                           .loop = true,
                           .maxParticles = 24,
                           .rateOverTime = 10.f,
                           .shape = ParticleShape::Ring(1.1f),
                           .lifetime = {0.6f, 0.9f},
                           .speed = {0.2f, 0.5f},
                           .size = {0.25f, 0.45f},
                           .color = Vision,
                           .spin = {-90.f, 90.f},
                           .orbit = 90.f,
                           .sizeOverLife = OverLife::Pop()});
    return root.Wake(*root);
}

Ref<TerritorySpeedEffectView> TerritorySpeedEffectView::Build(Node& parent) {
    Draft root(parent, "TerritorySpeed");
    ParticleEffect trail = Streaks(0.f, 0.1f);
    trail.rateOverTime = {};
    // Emission follows distance and not time: 2 units of travel leave 6 drops, and a player
    // standing still leaves none.
    trail.rateOverDistance = 3.f;
    trail.sprite = "particles/drop";
    const Ref<ParticleSystem> drops = ParticleSystem::Build(root, "Drops", std::move(trail));
    auto& view = root->Add<TerritorySpeedEffectView>();
    // The view reaches its particles through this component; without it, Setup and SetColor would
    // change no colour or scale.
    view._particle = root->Add<PlayerVfxInstanceView>(VfxParts{.TopLevel = drops, .MainParticles = {drops}});
    return root.Wake(view);
}

} // namespace Corvel
