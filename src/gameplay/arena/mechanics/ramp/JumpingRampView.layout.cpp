#include "gameplay/arena/mechanics/ramp/JumpingRampView.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/arena/mechanics/pads/MechanicEffects.h"

namespace Corvel {

namespace {

constexpr Color Face = Color::Hex(0x3E9BFF);
constexpr Color Lip = Color::Hex(0x2268C9);
constexpr Color Well = Color::Hex(0x1B3F8F);
constexpr Color Dust = Color::Hex(0xD9C7A3);
constexpr float DrumHeight = 0.8f;

Ref<Mesh> DrumMesh(float radius) {
    MeshBuilder model;
    model.Segments(32);
    model.Cylinder(radius, DrumHeight, 0.2f).Move({0.f, DrumHeight / 2.f, 0.f}).Paint(Lip);
    model.Cylinder(radius - 0.4f, 0.1f).Move({0.f, DrumHeight, 0.f}).Paint(Well);
    model.Torus(radius - 0.3f, 0.32f).Move({0.f, DrumHeight + 0.1f, 0.f}).Paint(Face);
    return model.Build("JumpingRampPad");
}

Ref<Mesh> FanMesh() {
    MeshBuilder model;
    model.Segments(12);
    for (const float degrees : {0.f, 90.f, 180.f, 270.f}) {
        model.Sphere(1.f)
            .Scale({0.72f, 0.1f, 0.4f})
            .Rotate({0.f, 20.f, 0.f})
            .Move({0.88f, 0.f, 0.f})
            .Rotate({0.f, degrees, 0.f});
    }
    model.Sphere(0.42f).Paint(Color::Hex(0xFFC233));
    model.All().Move({0.f, DrumHeight + 0.25f, 0.f});
    return model.Build("JumpingRampFan");
}

ParticleEffect Updraught(float radius) {
    return {.sprite = "chevron-up",
            .maxParticles = 8,
            .rateOverTime = 6.f,
            .shape = {.radius = radius, .thickness = 0.f},
            .lifetime = 0.8f,
            .size = 1.3f,
            .color = Face,
            .velocity = {0.f, 0.f, -9.f},
            .colorOverLife = OverLife::FadeInOut()};
}

ParticleEffect Gust(float radius) {
    return {.sprite = "chevron-up",
            .duration = 0.3f,
            .maxParticles = 16,
            .rateOverLifetime = 14.f,
            .shape = ParticleShape::Cone(10.f, radius),
            .lifetime = {0.4f, 0.6f},
            .speed = {18.f, 28.f},
            .size = {1.f, 1.6f},
            .colorOverLife = OverLife::FadeOut()};
}

} // namespace

Ref<JumpingRampView> JumpingRampView::Build(Node& parent) {
    struct Shared {
        Ref<Mesh> Drum = DrumMesh(Radius);
        Ref<Mesh> Fan = FanMesh();
    };
    const Shared& meshes = Engine::UntilShutdown<Shared>();
    Draft root(parent, "JumpingRampPad");
    auto& view = root->Add<JumpingRampView>();
    Node& body = view.BuildPad(GameplayMechanicsPadKind::JumpingRamp, meshes.Drum, Updraught(Radius), Gust(Radius));
    view._fan = MeshRenderer::Build(body, meshes.Fan)->Owner();
    return root.Wake(view);
}

Ref<ParticleSystem> JumpingRampView::BuildLandBurst(Node& parent) {
    const auto burst = ParticleSystem::Build(parent, "LandBurst",
                                             {.sprite = "particles/puff",
                                              .duration = 0.1f,
                                              .playOnEnable = false,
                                              .bursts = {{14}},
                                              .shape = ParticleShape::Ring(1.f),
                                              .lifetime = {0.4f, 0.55f},
                                              .speed = {17.f, 20.f},
                                              .size = {1.f, 1.6f},
                                              .rotation = {0.f, 360.f},
                                              .color = {Colors::White, Dust},
                                              .drag = 5.f,
                                              .sizeOverLife = OverLife::Pop()});
    MechanicEffects::AddShockwave(burst->Owner(), Dust, 5.f);
    return burst;
}

} // namespace Corvel
