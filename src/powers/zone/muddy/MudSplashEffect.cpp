/*
 * Builds the looping splash, drops and flat rings of one mud colour, which MuddyTerrainViewConfig
 * hands to the damage zone power as the effect for an opponent inside. Both emitters go into one
 * draft, so the caller gets a single view to handle.
 */
#include "powers/zone/muddy/MudSplashEffect.h"

#include "powers/paint/effects/PowerVfxDraft.h"

namespace Corvel {

Ref<PlayerVfxInstanceView> MudSplashEffect::Build(Node& parent) {
    const Color mud{0.5f, 0.38f, 0.26f, 1.f};
    PowerVfxDraft draft(parent, "MudSplash");
    // At most 18 * 0.55, about 10 drops, are alive at once, well under the cap of 40.
    draft.Tinted({.sprite = "particles/drop",
                  .facing = ParticleFacing::Velocity,
                  .stretch = 0.02f,
                  .loop = true,
                  .space = ParticleSpace::World,
                  .maxParticles = 40,
                  .rateOverTime = 18.f,
                  .shape = ParticleShape::Cone(50.f, 0.6f),
                  .lifetime = {0.35f, 0.55f},
                  .speed = {3.f, 5.f},
                  .size = {0.25f, 0.45f},
                  .color = mud,
                  .gravity = Axis::Forward * 20.f,
                  .sizeOverLife = {{0.5f, 1.f}, {1.f, 0.f}}});
    // Rings number about 3 * 0.8 = 2.4 at a time, and fade out over the last 60% of their life.
    draft.Tinted({.sprite = "particles/ring",
                  .facing = ParticleFacing::Flat,
                  .loop = true,
                  .space = ParticleSpace::World,
                  .maxParticles = 6,
                  .rateOverTime = 3.f,
                  .lifetime = 0.8f,
                  .size = 2.4f,
                  .color = mud.WithAlpha(0.7f),
                  .sizeOverLife = {{0.f, 0.3f}, {1.f, 1.f}},
                  .colorOverLife = Gradient::Fade({{0.4f, 1.f}, {1.f, 0.f}})});
    return draft.Done();
}

} // namespace Corvel
