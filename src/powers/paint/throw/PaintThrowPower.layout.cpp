/*
 * Builds the thrown blob: a body in paint colour, a killer collider and a splash that starts
 * hidden. The handles stored here are the ones that Setup, OnImpact and Despawn switch on and off
 * during a throw.
 */
#include "powers/paint/throw/PaintThrowPower.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/throwables/ThrownLooks.h"

namespace Corvel {

namespace {

constexpr Color Paint{0.95f, 0.3f, 0.6f, 1.f};

} // namespace

Ref<PaintThrowerProjectile> PaintThrowerProjectile::Build(Node& parent) {
    Draft root(parent, "PaintThrow");
    auto& blob = root->Add<PaintThrowerProjectile>();
    const ThrownLooks::Body body = ThrownLooks::BuildBody(*root, Paint, 0.9f);
    // The killer rides with the blob along its arc, and stays where it lands.
    blob._powerKillerCollider = ThrownLooks::AddKiller(*root, "Killer", /*sensesTrails=*/false);
    // Inactive from the start, because the splash belongs to the landing and is switched on by
    // OnImpact.
    Node& splash = root->CreateChild("Splash", /*active=*/false);
    // One burst of four flat splats. Each grows from 30% to full size over the first 30% of its
    // life and fades over the last 40%: one living 0.5 seconds is full-sized at 0.15 and starts
    // fading at 0.3.
    ParticleSystem::Build(splash, "Splat",
                          {.sprite = "particles/splat",
                           .facing = ParticleFacing::Flat,
                           .loop = false,
                           .maxParticles = 6,
                           .bursts = {{4}},
                           .lifetime = {0.5f, 0.6f},
                           .size = {1.8f, 2.6f},
                           .rotation = {0.f, 360.f},
                           .color = Paint,
                           .sizeOverLife = {{0.f, 0.3f}, {0.3f, 1.f}, {1.f, 1.f}},
                           .colorOverLife = Gradient::Fade({{0.6f, 1.f}, {1.f, 0.f}})});
    blob._instanceView = splash;
    blob.Bind({.AirGroup = *body.Air, .GroundGroup = *body.Ground, .JumpContainer = *body.Jump});
    return root.Wake(blob);
}

} // namespace Corvel
