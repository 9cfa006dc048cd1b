#include "powers/paint/mines/PaintMineProjectile.h"

#include "engine/physics/CircleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/vfx/utilities/VfxSortingLayerController.h"
#include "powers/paint/effects/PowerVfxDraft.h"
#include "powers/paint/mines/PaintMineTimerMeshes.h"

namespace Corvel {

namespace {

/// The reach of a mine's head contact.
constexpr float TriggerRadius = 1.1f;
constexpr Color Ink = Color::Hex(0x232A4D);

// Up is -z. The solids stand along y, so each is laid down first.
constexpr Vector3 StandUp{-90.f, 0.f, 0.f};

struct MineMeshes {
    Ref<Mesh> Blob = [] {
        MeshBuilder blob;
        blob.Sphere(0.55f).Scale({1.f, 1.f, 0.9f});
        return blob.Build("MineBlob");
    }();
    /// A squat dome with studs round its rim.
    Ref<Mesh> Body = [] {
        MeshBuilder body;
        body.Cylinder(0.85f, 0.22f, 0.08f).Rotate(StandUp).Move({0.f, 0.f, -0.11f});
        body.Sphere(0.62f).Scale({1.f, 1.f, 0.6f}).Move({0.f, 0.f, -0.22f});
        for (int i = 0; i < 6; ++i) {
            body.Segments(10).Sphere(0.14f).Move({0.78f, 0.f, -0.2f}).Rotate({0.f, 0.f, 60.f * static_cast<float>(i)});
        }
        return body.Build("MineBody");
    }();
    Ref<Mesh> Cap = [] {
        MeshBuilder cap;
        cap.Segments(12).Sphere(0.2f).Move({0.f, 0.f, -0.6f});
        cap.Segments(24).Cylinder(0.95f, 0.05f).Rotate(StandUp).Move({0.f, 0.f, -0.02f});
        return cap.Build("MineCap");
    }();
};

} // namespace

Ref<PaintMineProjectile> PaintMineProjectile::Build(Node& parent) {
    const auto& meshes = Engine::UntilShutdown<MineMeshes>();
    Draft root(parent, "PaintMine");
    root->SetLayer(GameLayers::IngameOnly);
    auto& mine = root->Add<PaintMineProjectile>();

    Node& air = root->CreateChild("Air");
    Node& jump = air.CreateChild("Jump");
    mine._tintedRenderers.push_back(MeshRenderer::Build(jump, meshes.Blob));

    Node& ground = root->CreateChild("Ground");
    mine._tintedRenderers.push_back(MeshRenderer::Build(ground, meshes.Body));
    const Handle<MeshRenderer> cap = MeshRenderer::Build(ground, meshes.Cap);
    cap->SetTint(Ink);

    Node& timer = root->CreateChild("Timer");
    mine._timerGroup = timer;
    mine._timerRenderer = MeshRenderer::Build(timer, PaintMineTimerMeshes::For(1.f), Material::Shared("unlit"));
    mine._timerRenderer->Owner().SetLocalPosition({0.f, 0.f, -0.05f});

    Node& hit = root->CreateChild("Hit");
    PowerVfxDraft burst(hit, "Burst");
    burst
        .Tinted({.sprite = "particles/ring",
                 .facing = ParticleFacing::Flat,
                 .space = ParticleSpace::World,
                 .maxParticles = 2,
                 .bursts = {{1}},
                 .lifetime = 0.45f,
                 .size = 6.f,
                 .sizeOverLife = {{0.f, 0.2f, 0.f, 2.f}, {1.f, 1.f}},
                 .colorOverLife = Gradient::Fade({{0.5f, 1.f}, {1.f, 0.f}})})
        .Tinted({.sprite = "particles/drop",
                 .facing = ParticleFacing::Velocity,
                 .stretch = 0.015f,
                 .space = ParticleSpace::World,
                 .maxParticles = 24,
                 .bursts = {{20}},
                 .shape = ParticleShape::Cone(62.f, 0.4f),
                 .lifetime = {0.4f, 0.65f},
                 .speed = {9.f, 15.f},
                 .size = {0.5f, 0.9f},
                 .gravity = Axis::Forward * 42.f,
                 .sizeOverLife = {{0.55f, 1.f}, {1.f, 0.f}}})
        .Plain({.sprite = "particles/glow",
                .maxParticles = 2,
                .bursts = {{1}},
                .lifetime = 0.25f,
                .size = 4.f,
                .sizeOverLife = OverLife::Pop()});
    mine._sortingLayerController = root->Add<VfxSortingLayerController>(burst.Renderers());
    mine._hitVfx = burst.Done();
    mine._hitGroup = hit;

    mine._collider = root->Add<CircleCollider>();
    mine._collider->SetTrigger(true);
    mine._collider->SetRadius(TriggerRadius);
    mine._customTrigger = root->Add<CustomCircleTrigger>();
    mine._customTrigger->Radius = TriggerRadius;
    mine.Bind({.AirGroup = air, .GroundGroup = ground, .JumpContainer = jump});
    mine._vfxInstanceViews.push_back(mine._hitVfx);
    return root.Wake(mine);
}

} // namespace Corvel
