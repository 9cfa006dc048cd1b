/*
 * Builds the nodes that thrown powers put on screen, each under a parent the caller supplies. The
 * ball and ring meshes are held in one Solids that BuildBody and BuildBlast both fetch through
 * UntilShutdown, so color and size are applied on the nodes and not in the meshes. Killers are
 * handed on to ShockEffects.
 */
#include "powers/throwables/ThrownLooks.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "gameplay/GameLayers.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/shock/ShockEffects.h"

namespace Corvel::ThrownLooks {

namespace {

struct Solids {
    // A radius of 0.5 makes the ball one unit across, so a node scale equals its diameter. It is
    // painted white so that the renderer's tint gives the color.
    Ref<Mesh> Ball = [] {
        MeshBuilder model;
        model.Segments(20).Sphere(0.5f).Paint(Colors::White);
        return model.Build("ThrownBall");
    }();
    Ref<Mesh> Ring = ShockEffects::RingMesh(0.04f);
};

} // namespace

// Makes two balls, one under Air/Jump and one under Ground, and hides neither: the caller switches
// between the branches. Only the ground ball is returned in Body.
Body BuildBody(Node& root, Color color, float size) {
    const auto& solids = Engine::UntilShutdown<Solids>();
    root.SetLayer(GameLayers::IngameOnly);
    Body body;
    body.Air = &root.CreateChild("Air");
    body.Jump = &body.Air->CreateChild("Jump");
    Node& flying = body.Jump->CreateChild("Ball");
    flying.SetLocalScale(Vector3(size));
    MeshRenderer::Build(flying, solids.Ball)->SetTint(color);
    body.Ground = &root.CreateChild("Ground");
    body.Ball = &body.Ground->CreateChild("Ball");
    body.Ball->SetLocalScale(Vector3(size));
    // Up is negative z here. Lifting by half the size rests the ball on the ground: at size 2 the
    // center is at z -1.
    body.Ball->SetLocalPosition({0.f, 0.f, -0.5f * size});
    MeshRenderer::Build(*body.Ball, solids.Ball)->SetTint(color);
    return body;
}

Node& BuildBlast(Node& parent, const char* name, Color color) {
    const auto& solids = Engine::UntilShutdown<Solids>();
    Node& blast = parent.CreateChild(name);
    MeshRenderer::Build(blast, solids.Ring)->SetTint(color);
    ParticleSystem::Build(blast, "Flash",
                          {.sprite = "particles/glow",
                           .loop = false,
                           .maxParticles = 4,
                           .bursts = {{2}},
                           .lifetime = {0.35f, 0.45f},
                           .speed = 0.f,
                           .size = {2.2f, 2.6f},
                           .color = color.WithAlpha(0.8f),
                           .sizeOverLife = {{0.f, 0.4f}, {1.f, 1.f}},
                           .colorOverLife = Gradient::Fade({{0.3f, 1.f}, {1.f, 0.f}})});
    // The fastest, longest-lived spark travels 2.2 * 0.6 = 1.32 units.
    ParticleSystem::Build(blast, "Sparks",
                          {.sprite = "particles/spark",
                           .loop = false,
                           .maxParticles = 40,
                           .bursts = {{28}},
                           .shape = ParticleShape::Circle(0.3f),
                           .lifetime = {0.3f, 0.6f},
                           .speed = {1.f, 2.2f},
                           .size = {0.15f, 0.3f},
                           .rotation = {0.f, 360.f},
                           .color = color,
                           .sizeOverLife = OverLife::Shrink()});
    return blast;
}

PowerKillerCollider& AddKiller(Node& parent, const char* name, bool sensesTrails) {
    return ShockEffects::AddKiller(parent.CreateChild(name), sensesTrails);
}

} // namespace Corvel::ThrownLooks
