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

namespace Corvel {

Ref<ShockWaveView> ShockWaveView::Build(Node& parent) {
    struct Art {
        Ref<Mesh> Ring = ShockEffects::RingMesh(0.06f);
    };
    Draft root(parent, "ShockWave");
    auto& view = root->Add<ShockWaveView>();
    Node& container = root->CreateChild("Container");
    view._container = container;
    const Handle<MeshRenderer> ring = MeshRenderer::Build(container, Engine::UntilShutdown<Art>().Ring);
    ParticleEffect sparks = ShockEffects::Sparks(60.f);
    sparks.playOnEnable = false;
    const Ref<ParticleSystem> crackle = ParticleSystem::Build(container, "Sparks", std::move(sparks));
    Node& killer = container.CreateChild("Killer");
    view._powerKillerCollider = ShockEffects::AddKiller(killer, /*sensesTrails=*/true);
    view._shockWaveEffect = container.Add<PlayerVfxInstanceView>(
        VfxParts{.TopLevel = crackle, .Surfaces = {ring}, .MainParticles = {crackle}});
    view._sortingLayerController = root->Add<VfxSortingLayerController>(std::vector<Handle<Renderer>>{ring});
    return root.Wake(view);
}

} // namespace Corvel
