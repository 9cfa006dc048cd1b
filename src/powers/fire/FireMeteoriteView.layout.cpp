/*
 * Builds the node tree of one meteorite: a marker, a rock with a trail, an explosion, and a killer
 * collider on the root. It also fills the handles that the view's Setup and Throw work through.
 * Rock and explosion start inactive, and the throw sequence turns them on when their moment comes.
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
#include "powers/fire/FireMeteoriteRainPower.h"
#include "powers/shock/ShockEffects.h"
#include "powers/throwables/ThrownLooks.h"

namespace Corvel {

Ref<FireMeteoriteView> FireMeteoriteView::Build(Node& parent) {
    // Meshes are built by these initializers and shared by reference, so a further meteorite adds
    // nodes but no new geometry.
    struct Solids {
        Ref<Mesh> Ring = ShockEffects::RingMesh(0.04f);
        Ref<Mesh> Disc = [] {
            MeshBuilder model;
            model.Segments(32).Cylinder(1.f, 0.02f).Rotate({90.f, 0.f, 0.f}).Paint(Colors::White);
            return model.Build("MeteoriteMark");
        }();
        Ref<Mesh> Rock = [] {
            MeshBuilder model;
            model.Segments(10).Sphere(0.5f).Scale({1.f, 0.85f, 0.9f}).Paint(Color::Hex(0x3A2A26), Color::Hex(0x6B4A3A));
            return model.Build("Meteorite");
        }();
    };
    const auto& solids = Engine::UntilShutdown<Solids>();
    Draft root(parent, "FireMeteorite");
    root->SetLayer(GameLayers::IngameOnly);
    auto& view = root->Add<FireMeteoriteView>();

    // The marker: a ring a unit across before its scale, and the disc inside it that fills as the rock comes.
    Node& preview = root->CreateChild("Preview");
    Node& look = preview.CreateChild("Look");
    // Halving here offsets the doubled scale in Throw: for a radius of 2 the container grows to 4
    // and this node ends at 2.
    look.SetLocalScale(Vector3(0.5f));
    MeshRenderer::Build(look, solids.Ring)->SetTint(ThrownLooks::Ember);
    // As a child of the look it inherits the ring's size, so growing from 0 to 1 fills the ring
    // exactly at impact.
    Node& indicator = look.CreateChild("Indicator");
    MeshRenderer::Build(indicator, solids.Disc)->SetTint(ThrownLooks::Ember.WithAlpha(0.45f));
    view._previewContainer = preview;
    view._previewIndicator = indicator;

    Node& meteorite = root->CreateChild("Meteorite", /*active=*/false);
    MeshRenderer::Build(meteorite, solids.Rock);
    // World space leaves the particles behind where they were emitted, which makes the trail. At
    // 50 a second living at most 0.4 seconds, about 20 exist at once, well under the limit of 60.
    ParticleSystem::Build(meteorite, "Trail",
                          {.sprite = "particles/glow",
                           .loop = true,
                           .space = ParticleSpace::World,
                           .maxParticles = 60,
                           .rateOverTime = 50.f,
                           .shape = ParticleShape::Sphere(0.3f),
                           .lifetime = {0.25f, 0.4f},
                           .size = {0.5f, 0.9f},
                           .color = ParticleColor(ThrownLooks::Flame, ThrownLooks::Ember),
                           .sizeOverLife = OverLife::Shrink()});
    view._meteoriteGroup = meteorite;

    Node& explosion = root->CreateChild("Explosion", /*active=*/false);
    ThrownLooks::BuildBlast(explosion, "Impact", ThrownLooks::Flame);
    view._explosionGroup = explosion;

    // The killer sits on the root, outside the explosion group, so hiding that group does not
    // switch it off; SetColliderEnabled has to.
    PowerKillerCollider& killer = ShockEffects::AddKiller(*root, /*sensesTrails=*/false);
    view._powerKiller = killer;
    // Both lookups rely on the killer having been added to the root just before.
    view._circleCollider = root->Get<CircleCollider>();
    view._customCollider = root->Get<CustomCircleTrigger>();
    // Waking comes last, when all the view's handles are set.
    return root.Wake(view);
}

} // namespace Corvel
