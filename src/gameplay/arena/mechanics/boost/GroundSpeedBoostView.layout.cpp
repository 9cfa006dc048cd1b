/*
 * Builds the node of a speed pad: one rounded plate mesh, ring particles and a splash, handed to
 * the base class through BuildPad. The plate's mesh is made once from the pad's Radius and then
 * shared, while the particle settings are put together for each pad. The node wakes only after
 * BuildPad has filled the view.
 */
#include "gameplay/arena/mechanics/boost/GroundSpeedBoostView.h"

#include "engine/render/Mesh.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/arena/mechanics/pads/MechanicEffects.h"

#include <array>

namespace Corvel {

namespace {

constexpr Color Face = Color::Hex(0xFFC233);
constexpr Color Lip = Color::Hex(0xFF9A1F);
constexpr Color Ink = Color::Hex(0x232A4D);

// Walks the four corners and gives each an arc of six points, 24 in all. With a side of 8 the
// rounding is 2, so the arc centers lie 2 from both axes.
std::vector<Vector2> RoundedSquare(float side) {
    constexpr int CornerSteps = 5;
    const float rounding = side / 4.f;
    std::vector<Vector2> outline;
    for (const float corner : {0.f, 90.f, 180.f, 270.f}) {
        const Vector2 center = Rotated(Vector2(side / 2.f - rounding), corner);
        for (int step = 0; step <= CornerSteps; ++step) {
            outline.push_back(center + FromHeading(corner + 90.f * static_cast<float>(step) / CornerSteps) * rounding);
        }
    }
    return outline;
}

/// Square and dark, so that nobody takes it for a coin.
Ref<Mesh> ButtonMesh(float radius) {
    // In fixed units, unlike the plate, so a larger radius leaves the bolt at a height of 2.9.
    constexpr std::array<Vector2, 6> Bolt{
        {{0.5f, 1.45f}, {-0.95f, -0.25f}, {-0.15f, -0.25f}, {-0.5f, -1.45f}, {0.95f, 0.25f}, {0.15f, 0.25f}}};
    MeshBuilder model;
    const float side = 1.8f * radius;
    model.Slab(RoundedSquare(side), 0.5f, 0.15f).Move({0.f, 0.f, -0.25f}).Paint(Lip);
    // 0.7 less in side leaves a rim of 0.35 all round.
    model.Slab(RoundedSquare(side - 0.7f), 0.1f).Move({0.f, 0.f, -0.5f}).Paint(Ink);
    model.Slab(Bolt, 0.1f).Move({0.f, 0.f, -0.58f}).Paint(Face);
    // The slabs are stacked along z first, then turned together, so the offsets above hold before
    // the turn.
    model.All().Rotate({90.f, 0.f, 0.f});
    return model.Build("SpeedBoostPad");
}

ParticleEffect Ripples(float radius) {
    // At 1.2 rings a second that live 0.9 seconds, about one is alive at a time, well under the
    // cap of three.
    return {.sprite = "particles/ring",
            .facing = ParticleFacing::Flat,
            .maxParticles = 3,
            .rateOverTime = 1.2f,
            .lifetime = 0.9f,
            .size = 3.6f * radius,
            .color = Face,
            .sizeOverLife = AnimationCurve::Linear(0.f, 0.6f, 1.f, 1.f),
            .colorOverLife = OverLife::FadeOut()};
}

} // namespace

Ref<GroundSpeedBoostView> GroundSpeedBoostView::Build(Node& parent) {
    struct Shared {
        Ref<Mesh> Button = ButtonMesh(Radius);
    };
    Draft root(parent, "SpeedBoostPad");
    auto& view = root->Add<GroundSpeedBoostView>();
    view.BuildPad(GameplayMechanicsPadKind::SpeedBoost, Engine::UntilShutdown<Shared>().Button, Ripples(Radius),
                  MechanicEffects::Splash(6.f, Colors::White));
    return root.Wake(view);
}

} // namespace Corvel
