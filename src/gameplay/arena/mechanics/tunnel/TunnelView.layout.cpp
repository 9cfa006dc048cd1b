#include "gameplay/arena/mechanics/tunnel/TunnelView.h"

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/arena/mechanics/pads/MechanicEffects.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"

namespace Corvel {

namespace {

constexpr Color Earth = Color::Hex(0xC98A4B);
constexpr Color DeepEarth = Color::Hex(0x7A4A26);
constexpr Color Dark = Color::Hex(0x1A1226);

/// Lumps of earth, large and small in turn, around a circle.
void AddClods(MeshBuilder& model, int count, float radius, float height, float size) {
    model.Segments(10);
    for (int index = 0; index < count; ++index) {
        model.Sphere(index % 2 == 0 ? size : size * 0.75f)
            .Scale({1.f, 0.8f, 1.15f})
            .Move({radius, height, 0.f})
            .Rotate({0.f, 360.f * static_cast<float>(index) / static_cast<float>(count), 0.f})
            .Paint(DeepEarth, Earth);
    }
}

Ref<Mesh> MouthMesh(float radius) {
    MeshBuilder model;
    model.Lathe({{radius - 0.4f, 0.75f}, {radius - 0.9f, 0.2f}, {0.f, 0.1f}}).Paint(Dark, DeepEarth);
    model.Cylinder(radius - 0.9f, 0.05f).Move({0.f, 0.22f, 0.f}).Paint(Dark);
    model.Torus(radius - 0.3f, 0.45f).Move({0.f, 0.35f, 0.f}).Paint(DeepEarth);
    AddClods(model, 12, radius - 0.2f, 0.6f, 0.58f);
    return model.Build("TunnelPad");
}

/// It stands along the screen's y, and looks at the camera.
Ref<Mesh> PeriscopeMesh() {
    constexpr Color Steel = Color::Hex(0x747E9F);
    constexpr Vector3 Eye{0.f, 1.7f, 0.f};
    MeshBuilder model;
    model.Segments(16).Cylinder(0.24f, Eye.y).Move(Eye / 2.f).Paint(Steel);
    model.Sphere(0.62f).Move(Eye).Paint(Steel);
    model.Sphere(0.46f).Scale({1.f, 1.f, 0.5f}).Move(Eye + Axis::Back * 0.45f).Paint(Colors::White);
    model.Sphere(0.22f).Scale({1.f, 1.f, 0.5f}).Move(Eye + Axis::Back * 0.64f).Paint(Dark);
    model.All().Rotate({-35.f, 0.f, 0.f}).Move(Axis::Back * 0.4f);
    return model.Build("Periscope");
}

/// Keeps its node from turning with the player.
class KeepUnturned final : public Component {
    void OnLateUpdate() override { Owner().SetRotation({}); }
};

struct MoundArt {
    MoundArt() {
        MeshBuilder model;
        model.Segments(16).Sphere(1.15f).Scale({1.f, 0.4f, 1.f}).Paint(DeepEarth, Earth);
        AddClods(model, 8, 1.1f, 0.f, 0.46f);
        model.All().Rotate({-90.f, 0.f, 0.f});
        Hill = model.Build("Molehill");
    }

    Ref<Mesh> Hill;
    Ref<Mesh> Periscope = PeriscopeMesh();
};

/// The hill pushes up as the dive ends, and heaves from then on.
AnimatorController Burrowing() {
    const AnimationCurve rise{{0.f, 0.f}, {0.2f, 0.f}, {0.35f, 1.f}};
    const AnimationCurve heave{{0.f, 1.f}, {0.11f, 1.15f}, {0.22f, 1.f}};
    return {.states = {{.name = "Rise", .next = "Heave", .clip = {.tracks = {Animate::Scale("Hill", rise)}}},
                       {.name = "Heave", .clip = {.loop = true, .tracks = {Animate::Scale("Hill", heave)}}}}};
}

ParticleEffect Crumbs(float perSecond, float radius) {
    ParticleEffect crumbs = MechanicEffects::Splash(0.f, {DeepEarth, Earth});
    crumbs.duration = 1.f;
    crumbs.loop = true;
    crumbs.space = ParticleSpace::World;
    crumbs.bursts.clear();
    crumbs.rateOverTime = perSecond;
    crumbs.shape.radius = radius;
    crumbs.speed = {8.f, 12.f};
    return crumbs;
}

} // namespace

Ref<TunnelView> TunnelView::Build(Node& parent) {
    struct Shared {
        Ref<Mesh> Mouth = MouthMesh(Radius);
    };
    Draft root(parent, "TunnelPad");
    auto& view = root->Add<TunnelView>();
    view.BuildPad(GameplayMechanicsPadKind::Tunnel, Engine::UntilShutdown<Shared>().Mouth, Crumbs(5.f, 0.5f),
                  MechanicEffects::Splash(12.f, Colors::White));
    return root.Wake(view);
}

Ref<PlayerVfxInstanceView> TunnelView::BuildMound(Node& parent) {
    Draft root(parent, "TunnelMound");
    const MoundArt& art = Engine::UntilShutdown<MoundArt>();
    Node& hill = MeshRenderer::Build(root, art.Hill)->Owner();
    hill.SetName("Hill");
    MeshRenderer::Build(hill, art.Periscope)->Owner().Add<KeepUnturned>();
    root->Add<Animator>(Burrowing()).SetRestsWhenDisabled(true);
    const auto spray = ParticleSystem::Build(root, "Spray", Crumbs(36.f, 0.8f));
    return root.Wake(root->Add<PlayerVfxInstanceView>(VfxParts{.TopLevel = spray, .MainParticles = {spray}}));
}

Ref<ParticleSystem> TunnelView::BuildDiveBurst(Node& parent) {
    ParticleEffect earth = MechanicEffects::Splash(16.f, {DeepEarth, Earth});
    earth.delay = DiveSeconds;
    return ParticleSystem::Build(parent, "DiveBurst", std::move(earth));
}

Ref<ParticleSystem> TunnelView::BuildEmergeBurst(Node& parent) {
    const auto burst = ParticleSystem::Build(parent, "EmergeBurst", MechanicEffects::Splash(30.f, {DeepEarth, Earth}));
    MechanicEffects::AddShockwave(burst->Owner(), Earth, 4.5f);
    return burst;
}

} // namespace Corvel
