/*
 * Describes the particles of the mud, spark and syrup effects and assembles the nodes that play
 * them. Each public builder picks two particle descriptions and passes them to Build, which makes
 * a hidden container for the emitters and a disabled renderer for the surface. All the
 * descriptions loop and emit from that surface, so they show nothing useful until
 * ZoneShapeVFX::SetShape has given it a mesh.
 */
#include "powers/zone/ZoneShapeVFX.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "powers/paint/effects/PowerVfxDraft.h"

namespace Corvel {

namespace {

/// Lifted off the ground, toward the camera, so that nothing of the zone covers them.
constexpr float Lift = -0.15f;

// At 70 a second and at most 1.1 seconds of life, about 77 bubbles are alive at once, well under
// the cap of 160. Raising the rate or lifetime calls for checking the cap as well.
ParticleEffect MudBubbles() {
    return {.sprite = "particles/ring",
            .loop = true,
            .space = ParticleSpace::World,
            .maxParticles = 160,
            .rateOverTime = 70.f,
            .shape = ParticleShape::Surface(),
            .lifetime = {0.6f, 1.1f},
            .size = {0.35f, 0.8f},
            .color = Color{0.55f, 0.42f, 0.3f, 0.9f},
            .velocity = Axis::Back * 0.4f,
            .sizeOverLife = OverLife::Pop()};
}

// Flat splats that outlive the bubbles and fade rather than pop. The longest life gives 30 x 2 =
// 60 at once, under the cap of 90.
ParticleEffect MudBlots() {
    return {.sprite = "particles/splat",
            .facing = ParticleFacing::Flat,
            .loop = true,
            .space = ParticleSpace::World,
            .maxParticles = 90,
            .rateOverTime = 30.f,
            .shape = ParticleShape::Surface(),
            .lifetime = {1.2f, 2.f},
            .size = {0.6f, 1.3f},
            .rotation = {0.f, 360.f},
            .color = Color{0.42f, 0.3f, 0.2f, 0.55f},
            .colorOverLife = OverLife::FadeInOut()};
}

/// Slow glossy bubbles that swell and sink back into the syrup.
ParticleEffect SyrupDrops() {
    // The steady count reaches at most 60 x 1.8 = 108, with a cap of 140.
    return {.sprite = "particles/ring",
            .loop = true,
            .space = ParticleSpace::World,
            .maxParticles = 140,
            .rateOverTime = 60.f,
            .shape = ParticleShape::Surface(),
            .lifetime = {1.2f, 1.8f},
            .size = {0.4f, 0.9f},
            .color = Colors::White.WithAlpha(0.55f),
            .velocity = Axis::Back * 0.2f,
            .sizeOverLife = OverLife::Pop()};
}

// Additive blending brightens what lies beneath, which makes these read as highlights beside the
// drops.
ParticleEffect SyrupGlints() {
    return {.sprite = "particles/spark",
            .blend = ParticleBlend::Additive,
            .loop = true,
            .space = ParticleSpace::World,
            .maxParticles = 80,
            .rateOverTime = 40.f,
            .shape = ParticleShape::Surface(),
            .lifetime = {0.5f, 0.9f},
            .size = {0.3f, 0.6f},
            .color = Colors::White.WithAlpha(0.8f),
            .sizeOverLife = OverLife::Pop()};
}

/// Short yellow sparks that snap on and off all over the zone.
ParticleEffect ElectricSparks() {
    // Lives are so short that even 110 a second keeps only about 50 alive (110 x 0.45), and the
    // random rotation hides the repeated sprite.
    return {.sprite = "particles/spark",
            .loop = true,
            .space = ParticleSpace::World,
            .maxParticles = 160,
            .rateOverTime = 110.f,
            .shape = ParticleShape::Surface(),
            .lifetime = {0.25f, 0.45f},
            .size = {0.9f, 1.6f},
            .rotation = {0.f, 360.f},
            .color = ParticleColor(Color::Hex(0xFFE14D), Color::Hex(0xFFC233)),
            .sizeOverLife = OverLife::Pop()};
}

// Large, pale glows shorter-lived than the sparks; about 12 are alive at once (40 x 0.3).
ParticleEffect ElectricFlashes() {
    return {.sprite = "particles/glow",
            .loop = true,
            .space = ParticleSpace::World,
            .maxParticles = 60,
            .rateOverTime = 40.f,
            .shape = ParticleShape::Surface(),
            .lifetime = {0.15f, 0.3f},
            .size = {1.6f, 2.6f},
            .color = Color::Hex(0xFFF3B0).WithAlpha(0.7f),
            .sizeOverLife = OverLife::Pop()};
}

} // namespace

// Both lists are taken by value, so their effects can be moved into the draft. Either list may be
// empty.
Ref<ZoneShapeVFX> ZoneShapeVFX::Build(Node& parent, std::string name, std::vector<ParticleEffect> tinted,
                                      std::vector<ParticleEffect> plain) {
    Draft root(parent, std::move(name));
    auto& view = root->Add<ZoneShapeVFX>();
    Node& container = root->CreateChild("Particles");
    // Lift is negative, so negating it gives a shift of 0.15 along Back.
    container.SetLocalPosition(Axis::Back * -Lift);
    view._container = container;
    view._surface = MeshRenderer::Build(*root, nullptr, Material::Shared("unlit"));
    // The renderer is disabled rather than left out, because SetShape hands it to the particle
    // systems as their surface.
    view._surface->SetEnabled(false);

    PowerVfxDraft draft(container, "Emission");
    for (ParticleEffect& effect : tinted) {
        draft.Tinted(std::move(effect));
    }
    for (ParticleEffect& effect : plain) {
        draft.Plain(std::move(effect));
    }
    // Kept so that SetShape can give each system the surface again whenever the mesh is replaced.
    view._zoneParticleSystems = draft.Systems();
    view._playerVfxInstanceView = draft.Done();
    // Starts hidden, so IsPlaying is false until Play turns the container on.
    container.SetActive(false);
    // Woken last, once the view's handles are all filled in.
    return root.Wake(view);
}

Ref<ZoneShapeVFX> ZoneShapeVFX::BuildMud(Node& parent) {
    // Mud goes in as tinted, while sparks and syrup go in as plain effects.
    return Build(parent, "MudZoneShape", {MudBlots(), MudBubbles()}, {});
}

Ref<ZoneShapeVFX> ZoneShapeVFX::BuildSparks(Node& parent) {
    return Build(parent, "ElectricZoneShape", {}, {ElectricFlashes(), ElectricSparks()});
}

Ref<ZoneShapeVFX> ZoneShapeVFX::BuildSyrup(Node& parent) {
    return Build(parent, "SyrupZoneShape", {}, {SyrupDrops(), SyrupGlints()});
}

} // namespace Corvel
