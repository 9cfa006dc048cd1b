/*
 * Fills a ParticleEffect from a BurstLook, adding the rotation, spin and fade that all bursts
 * share.
 */
#include "ui/kit/Bursts.h"

namespace Corvel::Kit {

ParticleEffect Burst(BurstLook look) {
    // C++ requires designated initialisers to follow the order in which ParticleEffect declares
    // its fields.
    return {.sprite = std::move(look.sprite),
            .playOnEnable = false,
            .unscaledTime = true,
            .bursts = {{.count = static_cast<float>(look.count)}},
            .shape = ParticleShape::Ring(look.radius),
            .lifetime = look.lifetime,
            .speed = look.speed,
            .size = look.size,
            .rotation = {0.f, 360.f},
            .color = std::move(look.color),
            .drag = look.drag,
            .spin = {-180.f, 180.f},
            .colorOverLife = OverLife::FadeOut()};
}

} // namespace Corvel::Kit
