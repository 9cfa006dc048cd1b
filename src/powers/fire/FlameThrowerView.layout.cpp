/*
 * Builds the flame thrower's node tree in code and hands its parts to the view. The root follows
 * the owner, Graphics below it carries the length as its scale, and Visual below that is switched
 * on and off with the flame. Everything under Visual is modelled for a length of one along +y, so
 * a single scale keeps the cone, the particles' place and the killer shapes together. The view is
 * woken last, once its handles are set.
 */
#include "powers/fire/FlameThrowerView.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/territory/collision/CollisionTypes.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/vfx/utilities/VfxSortingLayerController.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/throwables/ThrownLooks.h"

namespace Corvel {

namespace {

/// The cone's half width at its far end, for a unit of length.
constexpr float HalfWidth = 0.32f;
constexpr Color Flame{1.f, 0.55f, 0.15f, 1.f};

// The loop emits 50 particles a second that live at most 0.45 s, so about 22 are alive at once,
// well under the cap of 60. The other form is a single burst of 12, whose particles die before the
// view's EndSeconds of 0.5 hides them.
ParticleEffect Fire(bool loop) {
    return {.sprite = "particles/glow",
            .loop = loop,
            .maxParticles = 60,
            .rateOverTime = loop ? 50.f : 0.f,
            .bursts = loop ? std::vector<ParticleBurst>{} : std::vector<ParticleBurst>{{12}},
            .shape = ParticleShape::Cone(16.f, 0.05f, Axis::Up),
            .lifetime = {0.3f, 0.45f},
            .speed = {1.6f, 2.2f},
            .size = {0.12f, 0.22f},
            .color = ParticleColor(Flame, ThrownLooks::Ember),
            .sizeOverLife = {{0.f, 0.4f}, {1.f, 1.f}},
            .colorOverLife = Gradient::Fade({{0.6f, 1.f}, {1.f, 0.f}})};
}

} // namespace

Ref<FlameThrowerView> FlameThrowerView::Build(Node& parent) {
    struct Art {
        Art() {
            Cone->SetBlend(BlendMode::Alpha);
            // The cone is translucent, so it tests depth but does not write it; otherwise it could
            // cut out what is drawn behind it later.
            Cone->SetDepth(CompareFunction::LessEqual, /*write=*/false);
        }
        Ref<Mesh> Shape = [] {
            MeshBuilder model;
            // From a point at the owner, widening ahead along +y.
            model.Segments(16).Cone(0.02f, HalfWidth, 1.f).Move({0.f, 0.5f, 0.f});
            return model.Build("FlameCone");
        }();
        Ref<Material> Cone = Material::Create("toy");
    };
    const auto& art = Engine::UntilShutdown<Art>();
    Draft root(parent, "FlameThrower");
    root->SetLayer(GameLayers::IngameOnly);
    auto& view = root->Add<FlameThrowerView>();
    auto& follow = root->Add<FollowTarget>();
    follow.updateMode = FollowTargetUpdateMode::PhysicsStep;
    follow.followRotation = true;
    view.followTarget = follow;

    Node& graphics = root->CreateChild("Graphics");
    view.graphics = graphics;
    // Starts inactive, so nothing is shown or killed before the cone is first opened.
    Node& visual = graphics.CreateChild("Visual", /*active=*/false);
    view.visual = visual;
    const Handle<MeshRenderer> cone = MeshRenderer::Build(visual, art.Shape, art.Cone);
    cone->SetTint(Flame.WithAlpha(0.55f));
    view.flameLoopEffect = ParticleSystem::Build(visual, "Loop", Fire(true))->Owner();
    view.flameEndEffect = ParticleSystem::Build(visual, "End", Fire(false))->Owner();

    // What the flame kills, on both collision paths: the cone itself, and a capsule down its middle.
    Node& killer = visual.CreateChild("Killer");
    killer.Add<PhysicsBody>().Type = BodyType::Kinematic;
    auto& outline = killer.Add<PolygonCollider>();
    // The same outline as the mesh: at a length of 4 the far edge lies 4 units ahead and is 2.56
    // wide (2 * 0.32 * 4).
    const Vector2 cone2D[] = {{0.f, 0.f}, {-HalfWidth, 1.f}, {HalfWidth, 1.f}};
    outline.SetPath(0, cone2D);
    outline.SetTrigger(true);
    auto& custom = killer.Add<CustomCapsuleTrigger>();
    // With its radius the capsule covers y from 0.02 to 1.03, nearly the cone's whole length. It
    // is narrower than the far end, so the corners belong to the polygon alone.
    custom.PointA = {0.f, 0.2f};
    custom.PointB = {0.f, 0.85f};
    custom.Radius = 0.18f;
    custom.MaskBits = CollisionCategory::Head | CollisionCategory::Trails;
    auto& killerCollider = killer.Add<PowerKillerCollider>();
    killerCollider.SetCustomTrigger(custom);
    view.killerCollider = killerCollider;

    // The fire's particles keep out of shields; the cone itself is drawn as it is.
    std::vector<Handle<Renderer>> fire;
    for (const Handle<Node>& effect : {view.flameLoopEffect, view.flameEndEffect}) {
        // Visual is still inactive here, so the search has to include inactive nodes to find the
        // renderers.
        for (const Handle<Renderer>& renderer : effect->GetAllInChildren<Renderer>(Search::IncludeInactive)) {
            fire.push_back(renderer);
        }
    }
    view._sortingLayerController = root->Add<VfxSortingLayerController>(std::move(fire));
    return root.Wake(view);
}

} // namespace Corvel
