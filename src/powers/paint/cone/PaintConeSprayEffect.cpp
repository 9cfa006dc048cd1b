/*
 * Builds the spray that the cone power shows on its owner: a root that follows its target, with
 * tinted drops and a white glow at the nozzle.
 */
#include "powers/paint/cone/PaintConeSprayEffect.h"

#include "engine/scene/Template.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "powers/paint/effects/PowerVfxDraft.h"

namespace Corvel {

Ref<FollowTarget> PaintConeSprayEffect::Build(Node& parent) {
    Draft root(parent, "PaintConeSpray");
    auto& follow = root->Add<FollowTarget>();
    // Without this the spray would not turn with the owner, and would part from the cone's
    // direction.
    follow.followRotation = true;
    PowerVfxDraft draft(*root, "Nozzle");
    // At 90 a second and no more than 0.25 seconds of life, about 22 drops are alive at once,
    // within the cap of 40. The fastest get 14 * 0.25 = 3.5 units away.
    draft.Tinted({.sprite = "particles/drop",
                  .facing = ParticleFacing::Velocity,
                  .stretch = 0.04f,
                  .loop = true,
                  .maxParticles = 40,
                  .rateOverTime = 90.f,
                  .shape = {.radius = 0.3f, .arc = 50.f, .offset = Axis::Up * 0.8f + Axis::Back * 0.6f},
                  .lifetime = {0.15f, 0.25f},
                  .speed = {10.f, 14.f},
                  .size = {0.25f, 0.4f},
                  .sizeOverLife = {{0.f, 0.6f}, {1.f, 1.f}}});
    // Shares the drops' offset, so the glow sits at their source; 12 a second for 0.2 seconds
    // keeps two or three alive.
    draft.Plain({.sprite = "particles/glow",
                 .loop = true,
                 .maxParticles = 4,
                 .rateOverTime = 12.f,
                 .shape = {.offset = Axis::Up * 0.8f + Axis::Back * 0.6f, .enabled = false},
                 .lifetime = 0.2f,
                 .size = 1.4f,
                 .color = Colors::White.WithAlpha(0.6f),
                 .sizeOverLife = OverLife::Pop()});
    draft.Done();
    return root.Wake(follow);
}

} // namespace Corvel
