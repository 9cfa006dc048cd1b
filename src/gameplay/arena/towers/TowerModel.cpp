/*
 * Supplies the meshes, materials and particle burst that towers are made of. Parts builds each
 * mesh and material once, on the first call that needs one, and the Add functions then only place
 * a renderer and, where needed, scale or tint it. The frame, tank and discs are modelled upright
 * along Y and turned by StandUp, so that height runs along negative Z; the arrow and chevrons are
 * drawn in the scene's own axes.
 */
#include "gameplay/arena/towers/TowerModel.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Node.h"
#include "gameplay/GroundRendering.h"

#include <array>

namespace Corvel::TowerModel {
namespace {

constexpr Color Steel = Color::Hex(0xB9C3E0);
constexpr Color Ink = Color::Hex(0x232A4D);
constexpr Color Brass = Color::Hex(0xFFC233);
constexpr Color BrassShade = Color::Hex(0xD88A0B);
constexpr Vector3 StandUp{-90.f, 0.f, 0.f};

Ref<Mesh> BuildFrame() {
    MeshBuilder frame;
    frame.Cone(1.5f, 1.25f, 0.5f, 0.14f).Move({0.f, 0.25f, 0.f}).Paint(Steel, Colors::White);
    // Points are radius and height: the neck rises from 1.95, widens to the rim at 2.62 and dips
    // to 2.3 in the middle.
    frame.Lathe({{0.5f, 1.95f}, {0.5f, 2.2f}, {0.9f, 2.62f}, {0.72f, 2.62f}, {0.72f, 2.62f}, {0.f, 2.3f}})
        .Paint(Steel, Colors::White);
    // Height minus 0.08 is 2.62, the height of the funnel's rim.
    frame.Torus(0.84f, 0.14f).Move({0.f, Height - 0.08f, 0.f}).Paint(BrassShade, Brass);
    frame.Torus(1.17f, 0.1f).Move({0.f, 1.25f, 0.f}).Paint(Colors::White);

    constexpr int Nozzles = 4;
    frame.Segments(10);
    for (int nozzle = 0; nozzle < Nozzles; ++nozzle) {
        // The half step puts the nozzles at 45, 135, 225 and 315 degrees.
        const Vector3 turn{0.f, 360.f * (static_cast<float>(nozzle) + 0.5f) / Nozzles, 0.f};
        // Laid flat, moved out, then turned about the tower's axis; turning before the move would
        // put all four at one spot.
        frame.Cone(0.2f, 0.3f, 0.7f, 0.06f)
            .Rotate({90.f, 0.f, 0.f})
            .Move({0.f, 0.42f, 1.5f})
            .Rotate(turn)
            .Paint(BrassShade, Brass);
        // Closes the nozzle: a length of 0.7 centred at 1.5 ends at 1.85.
        frame.Sphere(0.2f).Scale({1.f, 1.f, 0.3f}).Move({0.f, 0.42f, 1.85f}).Rotate(turn).Paint(Ink);
    }
    frame.All().Rotate(StandUp);
    return frame.Build("TowerFrame");
}

Ref<Mesh> BuildTank() {
    MeshBuilder tank;
    // Squashing gives a half height of 0.98, so the tank spans about 0.27 to 2.23.
    tank.Sphere(1.15f).Scale({1.f, 0.85f, 1.f}).Move({0.f, 1.25f, 0.f}).Rotate(StandUp);
    return tank.Build("TowerTank");
}

Ref<Mesh> BuildArrow() {
    // The tip is the origin, so the arrow leans about it and the move leaves it at -3.5, which is
    // 0.8 above the tower.
    constexpr std::array<Vector2, 7> Outline{
        {{0.f, 0.f}, {0.85f, 0.95f}, {0.36f, 0.95f}, {0.36f, 1.7f}, {-0.36f, 1.7f}, {-0.36f, 0.95f}, {-0.85f, 0.95f}}};
    MeshBuilder arrow;
    // Leaning back, so that the match's camera sees its face.
    arrow.Slab(Outline, 0.4f, 0.12f)
        .Paint(BrassShade, Brass)
        .Rotate({-30.f, 0.f, 0.f})
        .Move({0.f, 0.9f, -Height - 0.8f});
    return arrow.Build("TowerArrow");
}

Ref<Mesh> BuildChevrons() {
    constexpr int Count = 8;
    constexpr std::array<Vector2, 6> Outline{
        {{0.f, 0.f}, {0.55f, 0.45f}, {0.55f, 0.8f}, {0.f, 0.38f}, {-0.55f, 0.8f}, {-0.55f, 0.45f}}};
    MeshBuilder chevrons;
    for (int index = 0; index < Count; ++index) {
        // The tip at the origin faces the centre after the move, and the eight copies stand 45
        // degrees apart.
        chevrons.Slab(Outline, 0.01f)
            .Move({0.f, 2.7f, 0.f})
            .Rotate({0.f, 0.f, 360.f * static_cast<float>(index) / Count});
    }
    return chevrons.Build("TowerChevrons");
}

Ref<Mesh> BuildDisc(int sides, std::string name) {
    MeshBuilder disc;
    // A radius of 1 lets AddDisc use the wanted radius as the scale.
    disc.Segments(sides).Lathe({{1.f, 0.f}, {0.f, 0.f}}).Rotate(StandUp);
    return disc.Build(std::move(name));
}

Ref<Material> BuildGroundMaterial() {
    const Ref<Material> material = Material::Create("sprite");
    material->SetQueue(GroundQueue::ShadowsOnZones);
    return material;
}

struct Parts {
    Ref<Mesh> Frame = BuildFrame();
    Ref<Mesh> Tank = BuildTank();
    Ref<Mesh> Arrow = BuildArrow();
    Ref<Mesh> Chevrons = BuildChevrons();
    Ref<Mesh> Disc = BuildDisc(48, "TowerDisc");
    /// A software renderer pays for each thin slice of a disc, which at a few dozen pixels across shows as round with
    /// half as many.
    Ref<Mesh> SmallDisc = BuildDisc(24, "SmallDisc");
    Ref<Material> Toy = Material::Create("toy");
    Ref<Material> Ground = BuildGroundMaterial();
};

std::optional<Parts> shared;

const Parts& Shared() {
    if (!shared) {
        shared.emplace();
        // Drops the meshes and materials at engine shutdown, rather than leaving them to static
        // destruction.
        Engine::AtShutdown([] { shared.reset(); });
    }
    return *shared;
}

} // namespace

Handle<MeshRenderer> AddFrame(Node& parent) {
    return MeshRenderer::Build(parent, Shared().Frame, Shared().Toy);
}

Handle<MeshRenderer> AddTank(Node& parent, Color color) {
    const Handle<MeshRenderer> tank = MeshRenderer::Build(parent, Shared().Tank, Shared().Toy);
    tank->SetTint(color);
    return tank;
}

Handle<MeshRenderer> AddArrow(Node& parent) {
    return MeshRenderer::Build(parent, Shared().Arrow, Shared().Toy);
}

Handle<MeshRenderer> AddShadow(Node& parent) {
    // Just past the nozzle ends at 1.85.
    constexpr float Radius = 1.9f;

    return AddDisc(parent, Radius, Ink.WithAlpha(0.14f));
}

Handle<MeshRenderer> AddChevrons(Node& parent) {
    return MeshRenderer::Build(parent, Shared().Chevrons, Shared().Ground);
}

Handle<MeshRenderer> AddDisc(Node& parent, float radius, Color color, DiscSize size) {
    const Handle<MeshRenderer> disc =
        MeshRenderer::Build(parent, size == DiscSize::Small ? Shared().SmallDisc : Shared().Disc, Shared().Ground);
    disc->Owner().SetLocalScale({radius, radius, 1.f});
    disc->SetTint(color);
    return disc;
}

// Needs an explicit Play, and its particles are gone after 0.6 seconds, well inside the 2 that
// Tower allows.
ParticleEffect Burst(std::string sprite, Color color) {
    return {.sprite = std::move(sprite),
            .playOnEnable = false,
            .space = ParticleSpace::World,
            .bursts = {{12}},
            .shape = ParticleShape::Ring(0.9f),
            .lifetime = {0.4f, 0.6f},
            .speed = {6.f, 9.f},
            .size = {0.9f, 1.4f},
            .rotation = {0.f, 360.f},
            .color = color,
            .velocity = Axis::Back * 4.f,
            .drag = 4.f,
            .sizeOverLife = OverLife::Pop()};
}

} // namespace Corvel::TowerModel
