/*
 * Builds both looks of the shock wave from one layout, in which a flag changes the name, the
 * sparks and the tint. The ring, the sparks and the killer hang under one container that
 * ShockWaveView scales from zero to the radius, so they grow together. No aftermath is set here,
 * so these waves end by hiding their container.
 */
#include "powers/shock/ShockWaveView.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "gameplay/vfx/utilities/VfxSortingLayerController.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/shock/ShockEffects.h"
#include "powers/throwables/ThrownLooks.h"

namespace Corvel {

Ref<ShockWaveView> ShockWaveView::Build(Node& parent) {
    return BuildLook(parent, /*burning=*/false);
}

Ref<ShockWaveView> ShockWaveView::BuildBurning(Node& parent) {
    return BuildLook(parent, /*burning=*/true);
}

Ref<ShockWaveView> ShockWaveView::BuildLook(Node& parent, bool burning) {
    struct Art {
        Ref<Mesh> Ring = ShockEffects::RingMesh(0.06f);
    };
    Draft root(parent, burning ? "FireWave" : "ShockWave");
    auto& view = root->Add<ShockWaveView>();
    Node& container = root->CreateChild("Container");
    view._container = container;
    const Handle<MeshRenderer> ring = MeshRenderer::Build(container, Engine::UntilShutdown<Art>().Ring);
    ParticleEffect sparks = ShockEffects::Sparks(burning ? 90.f : 60.f);
    // The container is activated on both paths of ShockWaveView, but only the animated one calls
    // Play; starting on enable would also emit sparks for a wave that is resolved at once.
    sparks.playOnEnable = false;
    if (burning) {
        // Flames that lick up from the ring and die down to embers.
        ring->SetTint(ThrownLooks::Flame);
        sparks.sprite = "particles/glow";
        sparks.color = ParticleColor(ThrownLooks::Flame, ThrownLooks::Ember);
        sparks.lifetime = {0.25f, 0.45f};
        sparks.size = {0.35f, 0.7f};
        // Full strength until 60% of a particle's life, then down to nothing at its end: one that
        // lives 0.45 seconds starts to fade at 0.27.
        sparks.colorOverLife = Gradient::Fade({{0.6f, 1.f}, {1.f, 0.f}});
    }
    const Ref<ParticleSystem> crackle = ParticleSystem::Build(container, "Sparks", std::move(sparks));
    // Under the container, the trigger of radius 1 takes on its scale: at a scale of 3 it reaches
    // 3, level with the ring.
    Node& killer = container.CreateChild("Killer");
    // Trails are sensed in every wave built here; whether touching one kills is settled later by
    // killByTrail in ShockWaveView::Setup.
    view._powerKillerCollider = ShockEffects::AddKiller(killer, /*sensesTrails=*/true);
    // The owner's colours tint the shock's ring; fire keeps its own.
    view._shockWaveEffect = container.Add<PlayerVfxInstanceView>(
        burning ? VfxParts{.TopLevel = crackle}
                : VfxParts{.TopLevel = crackle, .Surfaces = {ring}, .MainParticles = {crackle}});
    view._sortingLayerController = root->Add<VfxSortingLayerController>(std::vector<Handle<Renderer>>{ring});
    return root.Wake(view);
}

} // namespace Corvel
