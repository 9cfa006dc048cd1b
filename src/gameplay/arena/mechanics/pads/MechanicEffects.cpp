/*
 * Describes two particle effects with a short emission that wait to be played. The shockwave is
 * built onto a node at once, while the splash is returned as a description that the caller can
 * still change.
 */
#include "gameplay/arena/mechanics/pads/MechanicEffects.h"

#include "engine/particles/ParticleSystem.h"

namespace Corvel {

void MechanicEffects::AddShockwave(Node& parent, Color color, float radius) {
    // The size is a diameter, so a radius of 3 gives 6. The curve starts the single ring at 0.3 of
    // that and brings it to full size as it fades.
    ParticleSystem::Build(parent, "Shockwave",
                          {.sprite = "particles/ring",
                           .facing = ParticleFacing::Flat,
                           .duration = 0.1f,
                           .playOnEnable = false,
                           .maxParticles = 1,
                           .bursts = {{1}},
                           .lifetime = 0.4f,
                           .size = 2.f * radius,
                           .color = color.WithAlpha(0.55f),
                           .sizeOverLife = {{0.f, 0.3f, 0.f, 2.f}, {1.f, 1.f}},
                           .colorOverLife = OverLife::FadeOut()});
}

ParticleEffect MechanicEffects::Splash(float count, ParticleColor color) {
    // Up is negative z in the arena, so gravity along positive z pulls the drops back down.
    return {.duration = 0.1f,
            .playOnEnable = false,
            .maxParticles = 32,
            .bursts = {{count}},
            .shape = ParticleShape::Cone(45.f, 1.f),
            .lifetime = {0.45f, 0.7f},
            .speed = {10.f, 17.f},
            .size = {0.5f, 1.f},
            .color = std::move(color),
            .gravity = {0.f, 0.f, 40.f},
            .sizeOverLife = OverLife::Shrink()};
}

} // namespace Corvel
