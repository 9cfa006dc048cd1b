/*
 * Builds in code the nodes behind the field templates and the effects on caught players. Build is
 * the shared recipe for the five fields, which differ in name, tint, particle and whether they
 * follow their owner. Everything visible hangs under one "Field" node that also carries the
 * collider, so PowerFieldView changes look and reach together by scaling that node. Register
 * publishes the builders under string keys; some are also used directly as templates.
 */
#include "powers/fields/PowerFieldLooks.h"

#include "engine/art/Art.h"
#include "engine/assets/Assets.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "powers/effects/LineRendererVFX.h"
#include "powers/fields/PowerFieldView.h"
#include "powers/paint/effects/PowerVfxDraft.h"
#include "powers/shock/ShockEffects.h"

namespace Corvel::PowerFieldLooks {

namespace {

constexpr Color Ice{0.55f, 0.85f, 1.f, 1.f};
constexpr Color Volt{1.f, 0.9f, 0.3f, 1.f};
constexpr Color Tesla{0.6f, 0.75f, 1.f, 1.f};
constexpr Color Disrupt{0.8f, 0.45f, 1.f, 1.f};
constexpr Color Gold{1.f, 0.8f, 0.25f, 1.f};

// One mesh and one material, created on first use and shared by the fields until shutdown.
struct FieldArt {
    FieldArt() {
        Ground->SetQueue(GroundQueue::Splashes);
        // The disc is drawn whatever the depth buffer holds and writes nothing to it, so it
        // neither vanishes into the ground nor hides what is drawn later.
        Ground->SetDepth(CompareFunction::Always, /*write=*/false);
    }

    Ref<Mesh> Ring = ShockEffects::RingMesh(0.05f);
    Ref<Material> Ground = Material::Create("sprite");
};

} // namespace

// Everything is built at radius 1, so the scale set by PowerFieldView equals the field's radius.
Ref<PowerFieldView> Build(Node& parent, const Look& look) {
    const auto& art = Engine::UntilShutdown<FieldArt>();
    Draft root(parent, look.Name);
    // PowerFieldView looks for this component in OnWake, so it has to be on the root before Wake
    // is called. Without it the field stays where it was opened.
    if (look.FollowsOwner) {
        root->Add<FollowTarget>().updateMode = FollowTargetUpdateMode::PhysicsStep;
    }
    Node& content = root->CreateChild("Field");
    auto& disc = content.CreateChild("Ground").Add<SpriteRenderer>();
    disc.SetSprite(Art::Get("particles/dot"));
    // Size is the full width, so 2 matches a radius of 1: a field of radius 10 shows a disc 20
    // units across.
    disc.SetSize(Vector2(2.f));
    disc.SetMaterial(art.Ground);
    disc.SetColor(look.Tint.WithAlpha(0.28f));
    const Handle<MeshRenderer> ring = MeshRenderer::Build(content, art.Ring);
    ring->SetTint(look.Tint);
    ParticleEffect particles = ShockEffects::Sparks(30.f);
    particles.sprite = look.Particle;
    particles.color = look.Tint;
    ParticleSystem::Build(content, "Particles", particles);
    PowerFieldView& field = PowerFieldView::AddTo(*root, content, 1.f);
    field.OpeningDelay = 0.f;
    // OutBack shoots a little past the final size before settling, and InBack swells briefly
    // before shrinking. The collider is on the same node, so the reach does the same.
    field.EaseOpen = Ease::OutBack;
    field.EaseClose = Ease::InBack;
    return root.Wake(field);
}

Ref<PowerFieldView> Freezing(Node& parent) {
    return Build(parent, {.Name = "FreezingField", .Tint = Ice, .Particle = "particles/dot"});
}

Ref<PowerFieldView> Electric(Node& parent) {
    return Build(parent, {.Name = "ElectricField", .Tint = Volt});
}

// Has no FollowTarget, so the tower remains at the spot where ActivateAround placed it while its
// owner moves on.
Ref<PowerFieldView> TeslaTower(Node& parent) {
    return Build(parent, {.Name = "TeslaTower", .Tint = Tesla, .FollowsOwner = false});
}

Ref<PowerFieldView> Disruptor(Node& parent) {
    return Build(parent, {.Name = "DisruptorWave", .Tint = Disrupt});
}

Ref<PowerFieldView> CoinDropWave(Node& parent) {
    return Build(parent, {.Name = "CoinDropWave", .Tint = Gold, .Particle = "particles/star"});
}

// Particles live in world space, so they stay behind as a trail when the player moves. At 14 a
// second and at most 0.9 seconds of life, about 13 exist at once, well under the cap of 30.
Ref<PlayerVfxInstanceView> Frost(Node& parent) {
    PowerVfxDraft draft(parent, "Frost");
    draft.Plain({.sprite = "particles/dot",
                 .loop = true,
                 .space = ParticleSpace::World,
                 .maxParticles = 30,
                 .rateOverTime = 14.f,
                 .shape = ParticleShape::Ring(0.8f),
                 .lifetime = {0.5f, 0.9f},
                 .speed = {0.2f, 0.6f},
                 .size = {0.2f, 0.4f},
                 .color = Ice,
                 .sizeOverLife = OverLife::Shrink()});
    return draft.Done();
}

// The shared spark effect, recoloured and switched to world space so that sparks already emitted
// do not move along with the player.
Ref<PlayerVfxInstanceView> Shocked(Node& parent) {
    PowerVfxDraft draft(parent, "Shocked");
    ParticleEffect sparks = ShockEffects::Sparks(24.f);
    sparks.color = Volt;
    sparks.space = ParticleSpace::World;
    draft.Plain(sparks);
    return draft.Done();
}

Ref<LineRendererVFX> ElectricArc(Node& parent) {
    Draft root(parent, "ElectricArc");
    auto& line = root->Add<LineRenderer>();
    // The two ends belong to different nodes, the tower and the player, so the points are world
    // positions rather than offsets from this node.
    line.SetUseWorldSpace(true);
    line.SetAlignment(StripAlignment::FaceCamera);
    line.SetWidths(0.35f, 0.2f);
    line.SetColors(Tesla, Colors::White);
    auto& arc = root->Add<LineRendererVFX>();
    arc.noiseStrength = 0.35f;
    return root.Wake(arc);
}

// Powers refer to these looks by key, so a key changed here must change in their configs too:
// "Powers/TeslaTower" is the default of TeslaTowerViewPrefab.
void Register() {
    Assets::RegisterTemplate("Powers/FreezingField", Freezing);
    Assets::RegisterTemplate("Powers/ElectricField", Electric);
    Assets::RegisterTemplate("Powers/TeslaTower", TeslaTower);
    Assets::RegisterTemplate("Powers/DisruptorWave", Disruptor);
    Assets::RegisterTemplate("Powers/CoinDropWave", CoinDropWave);
    Assets::RegisterTemplate("Powers/Frost", Frost);
    Assets::RegisterTemplate("Powers/Shocked", Shocked);
    Assets::RegisterTemplate("Powers/ElectricArc", ElectricArc);
}

} // namespace Corvel::PowerFieldLooks
