/*
 * Builds the ball's node tree: a root that travels, a Graphics child that is scaled and hidden, a
 * Spin child that turns, and a drip effect beside them. The separate nodes let the view size, spin
 * and hide the ball without disturbing the root, whose position marks how far it has rolled.
 */
#include "powers/paint/bowling/PaintBowlingPowerView.h"

#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "powers/paint/effects/PowerVfxDraft.h"

namespace Corvel {

namespace {

struct BallMeshes {
    /// A ball of paint a unit across, with a band round it so that it is seen to roll.
    Ref<Mesh> Ball = [] {
        MeshBuilder ball;
        ball.Sphere(0.5f);
        return ball.Build("PaintBall");
    }();
    Ref<Mesh> Band = [] {
        MeshBuilder band;
        // The ring has the sphere's own radius of 0.5, so it lies along the surface and its
        // thickness stands out.
        band.Segments(32).Torus(0.5f, 0.06f).Rotate({0.f, 0.f, 90.f});
        return band.Build("PaintBallBand");
    }();
};

} // namespace

Ref<PaintBowlingPowerView> PaintBowlingPowerView::Build(Node& parent) {
    const auto& meshes = Engine::UntilShutdown<BallMeshes>();
    Draft root(parent, "PaintBowlingBall");
    auto& view = root->Add<PaintBowlingPowerView>();
    Node& graphics = root->CreateChild("Graphics");
    // It rolls on the ground: its middle is half a unit up, toward -z.
    graphics.SetLocalPosition({0.f, 0.f, -0.5f});
    Node& spin = graphics.CreateChild("Spin");
    // Only the ball goes into _tinted, which Setup colours for the owner; the band stays white and
    // so shows against it.
    view._tinted.push_back(MeshRenderer::Build(spin, meshes.Ball));
    const Handle<MeshRenderer> band = MeshRenderer::Build(spin, meshes.Band);
    band->SetTint(Colors::White);
    view._graphics = graphics;
    view._spin = spin;

    // Hangs from the root and not from Graphics, so it neither spins nor takes that node's scale;
    // the view shows, hides and scales it separately.
    PowerVfxDraft trail(*root, "Drips");
    // World space leaves the splats where they fell as the ball moves on. At 3 a unit, a roll of 5
    // units sheds about 15, well below the cap of 60.
    trail.Tinted({.sprite = "particles/splat",
                  .facing = ParticleFacing::Flat,
                  .loop = true,
                  .space = ParticleSpace::World,
                  .maxParticles = 60,
                  .rateOverDistance = 3.f,
                  .shape = ParticleShape::Circle(0.3f),
                  .lifetime = {0.6f, 0.9f},
                  .size = {0.6f, 1.f},
                  .rotation = {0.f, 360.f},
                  .colorOverLife = OverLife::FadeOut()});
    // Up is toward -z here, so gravity along forward pulls the flung drops back to the ground.
    trail.Tinted({.sprite = "particles/drop",
                  .facing = ParticleFacing::Velocity,
                  .stretch = 0.02f,
                  .loop = true,
                  .space = ParticleSpace::World,
                  .maxParticles = 30,
                  .rateOverDistance = 2.f,
                  .shape = ParticleShape::Cone(60.f, 0.2f),
                  .lifetime = {0.3f, 0.45f},
                  .speed = {3.f, 5.f},
                  .size = {0.15f, 0.25f},
                  .gravity = Axis::Forward * 30.f,
                  .sizeOverLife = OverLife::Pop()});
    view._sphereVfx = trail.Done();
    // Woken last, when the handles that the view works with have been filled in.
    return root.Wake(view);
}

} // namespace Corvel
