/*
 * Assembles one fire orb: a ball, a glow of particles and a child that does the killing, all under
 * a root that carries the PowerOrbView. The view's handles are filled here because its Setup uses
 * the killer and the collider unchecked. Place, size and owner are left to the ring that builds
 * the orb.
 */
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/orbs/PowerOrbRotator.h"
#include "powers/shock/ShockEffects.h"

namespace Corvel {

namespace {

constexpr Color Flame{1.f, 0.55f, 0.15f, 1.f};
constexpr Color Ember{1.f, 0.25f, 0.08f, 1.f};
constexpr float OrbRadius = 0.7f;

} // namespace

Ref<PowerOrbView> PowerOrbView::BuildFireOrb(Node& parent) {
    Draft root(parent, "FireOrb");
    root->SetLayer(GameLayers::IngameOnly);
    auto& orb = root->Add<PowerOrbView>();
    // Holding the mesh in a type of its own lets UntilShutdown supply it, so the code for each orb
    // only asks for the ball.
    struct Solids {
        Ref<Mesh> Ball = [] {
            MeshBuilder model;
            model.Segments(16).Sphere(0.6f).Paint(Ember, Flame);
            return model.Build("FireOrb");
        }();
    };
    Node& ball = root->CreateChild("Ball");
    ball.SetLocalPosition({0.f, 0.f, -0.45f});
    MeshRenderer::Build(ball, Engine::UntilShutdown<Solids>().Ball);
    // Particles live in world space, so they stay behind as the orb circles and draw a tail. At 30
    // a second and at most 0.5 seconds each, about 15 are alive at once, well below the cap of 40.
    ParticleSystem::Build(*root, "Core",
                          {.sprite = "particles/glow",
                           .loop = true,
                           .prewarm = true,
                           .space = ParticleSpace::World,
                           .maxParticles = 40,
                           .rateOverTime = 30.f,
                           .shape = ParticleShape::Circle(0.2f),
                           .lifetime = {0.3f, 0.5f},
                           .speed = {0.2f, 0.6f},
                           .size = {0.5f, 0.8f},
                           .color = ParticleColor(Flame, Ember),
                           .sizeOverLife = OverLife::Shrink()});
    // The killer has its own node, so its scale sizes the contact without changing the ball.
    Node& killer = root->CreateChild("Killer");
    killer.SetLocalScale(Vector3(OrbRadius));
    orb._powerKillerCollider = ShockEffects::AddKiller(killer, /*sensesTrails=*/false);
    orb._circleCollider2D = killer.Get<CircleCollider>();
    orb._customTrigger = killer.Get<CustomCircleTrigger>();
    // The orbs turn above the ground, so their layer is left as it is.
    return root.Wake(orb);
}

} // namespace Corvel
