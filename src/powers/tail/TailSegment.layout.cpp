/*
 * Assembles the two kinds of tail segment, a rock and a flame, wholly in code. Both builders take
 * the same path: a `Draft` opens the root node, the `TailSegment` is added, its model, effects and
 * durations are filled in, and `Wake` comes last, when the segment's fields are set. The rock
 * carries a box collider on its root, while the flame has a killer under its model and leaves
 * `_collider` unassigned.
 */
#include "powers/tail/TailSegment.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/arena/mechanics/pads/MechanicEffects.h"
#include "powers/shock/ShockEffects.h"

namespace Corvel {

namespace {

constexpr Color Stone = Color::Hex(0xA9B2CE);
constexpr Color DeepStone = Color::Hex(0x747E9F);
constexpr Color Moss = Color::Hex(0x4FD167);
/// The solid that other players meet, a little smaller than the rock that they see.
constexpr Vector2 ColliderSize{0.9f, 0.9f};
/// A rock is about as wide as a player, so that it reads as something in the way.
constexpr float RockScale = 1.3f;

/// A boulder with two smaller stones leaning on it, lying on the ground and rising toward the camera.
Ref<Mesh> RockMesh() {
    // The stones are modelled with y as their height and share one frame, so the scale and the
    // turn at the end move them as one body.
    MeshBuilder model;
    model.Segments(12);
    model.Sphere(0.5f).Scale({1.f, 0.78f, 0.92f}).Move({0.f, 0.38f, 0.f}).Paint(DeepStone, Stone);
    model.Sphere(0.26f).Scale({1.f, 0.8f, 1.f}).Move({0.36f, 0.18f, 0.22f}).Paint(DeepStone, Stone);
    model.Sphere(0.2f).Move({-0.34f, 0.14f, -0.26f}).Paint(DeepStone, Stone);
    model.Sphere(0.18f).Scale({1.2f, 0.35f, 1.f}).Move({-0.08f, 0.74f, 0.08f}).Paint(Moss);
    // The turn of -90 degrees about x carries +y to -z, toward the camera. The big stone's centre,
    // at y = 0.38, ends up at z = -0.38 * 1.3, about -0.49.
    model.All().Scale(Vector3(RockScale)).Rotate({-90.f, 0.f, 0.f});
    return model.Build("Rock");
}

// Only the speed is set here; the rest comes from `Splash`. The effect is returned by value, so a
// caller can change its own copy, as the flame does with the colour.
ParticleEffect Dust(float count) {
    ParticleEffect dust = MechanicEffects::Splash(count, {DeepStone, Stone});
    dust.speed = {3.f, 6.f};
    return dust;
}

} // namespace

Ref<TailSegment> TailSegment::BuildRock(Node& parent) {
    struct Art {
        // The mesh is built along with the `Art` object, which is reached through `UntilShutdown`,
        // so `BuildRock` never calls `RockMesh` itself.
        Ref<Mesh> Rock = RockMesh();
    };
    Draft root(parent, "Rock");
    auto& segment = root->Add<TailSegment>();
    // The segment holds the nodes that own the renderer and the particle systems, not these
    // components themselves.
    segment._model = MeshRenderer::Build(root, Engine::UntilShutdown<Art>().Rock)->Owner();
    segment._spawnVfx = ParticleSystem::Build(root, "Spawn", Dust(10.f))->Owner();
    segment._despawnVfx = ParticleSystem::Build(root, "Despawn", Dust(14.f))->Owner();
    segment._spawnVfxDuration = 0.3f;
    segment._despawnVfxDuration = 0.3f;
    auto& collider = root->Add<BoxCollider>();
    collider.SetSize(ColliderSize);
    segment._collider = collider;
    root->SetLayer(GameLayers::Playground);
    return root.Wake(segment);
}

Ref<TailSegment> TailSegment::BuildFlame(Node& parent) {
    constexpr Color Flame{1.f, 0.55f, 0.15f, 1.f};
    constexpr Color Ember{1.f, 0.25f, 0.08f, 1.f};
    Draft root(parent, "Flame");
    auto& segment = root->Add<TailSegment>();
    // Both the fire and the killer hang under this node, and it is the one that the segment holds
    // as its model, so they belong together when the model is handled.
    Node& model = root->CreateChild("Model");
    // At 16 particles a second, each living at most 0.6 seconds, about 10 are alive at once, well
    // under the limit of 24.
    ParticleSystem::Build(model, "Fire",
                          {.sprite = "particles/glow",
                           .loop = true,
                           .prewarm = true,
                           .maxParticles = 24,
                           .rateOverTime = 16.f,
                           .shape = ParticleShape::Circle(0.3f),
                           .lifetime = {0.4f, 0.6f},
                           .speed = {0.5f, 1.f},
                           .size = {0.8f, 1.2f},
                           .color = Flame,
                           .velocity = Axis::Back * 2.f,
                           .sizeOverLife = OverLife::Shrink(),
                           .colorOverLife = Gradient::Fade({{0.5f, 1.f}, {1.f, 0.f}})});
    segment._model = model;
    // Takes the count and speed of the rock's dust and replaces its stone colours. Spawn and
    // despawn share this one effect, unlike the rock, which uses 10 and 14 particles.
    ParticleEffect sparks = Dust(8.f);
    sparks.color = ParticleColor(Ember);
    segment._spawnVfx = ParticleSystem::Build(root, "Spawn", sparks)->Owner();
    segment._despawnVfx = ParticleSystem::Build(root, "Despawn", sparks)->Owner();
    segment._spawnVfxDuration = 0.3f;
    segment._despawnVfxDuration = 0.3f;
    ShockEffects::AddKiller(model.CreateChild("Killer"), /*sensesTrails=*/false);
    root->SetLayer(GameLayers::Playground);
    return root.Wake(segment);
}

} // namespace Corvel
