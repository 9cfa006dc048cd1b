/*
 * Draws the landing marker as two flat meshes, a ring in the player's colour over a slightly
 * thicker outline. `Build` takes both from one shared set and keeps only the tinted renderer, so
 * `Setup` recolours the ring and never the outline.
 */
#include "powers/throwables/PowerObjectThrowableImpactPreview.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"

namespace Corvel {

namespace {

constexpr float Radius = PowerObjectThrowableImpactPreview::Radius;
constexpr float Thickness = 0.07f;
constexpr Vector3 LyingFlat{-90.f, 0.f, 0.f};

/// A ring with four sights, `grow` thicker all round and at that z.
Ref<Mesh> SightsMesh(float grow, float z) {
    constexpr float SightLength = 0.42f;
    MeshBuilder sights;
    // The tube's centre line lies one thickness inside `Radius`, so the plain ring's outer edge
    // falls on `Radius` itself, and `grow` widens the tube both inward and outward.
    sights.Segments(32).Torus(Radius - Thickness, Thickness + grow);
    sights.Segments(8);
    for (const float degrees : {45.f, 135.f, 225.f, 315.f}) {
        // Each sight is laid along x, pushed out until its outer end meets `Radius`, and only then
        // turned to its bearing. Turning it before the move would stack all four in one place.
        sights.Capsule(Thickness + grow, SightLength + 2.f * grow)
            .Rotate({0.f, 0.f, 90.f})
            .Move({Radius - SightLength / 2.f, 0.f, 0.f})
            .Rotate({0.f, degrees, 0.f});
    }
    // The move follows the flattening, so z is not scaled down with the thickness. The ring at
    // -0.03 lies nearer the camera than the outline at -0.01.
    sights.All().Rotate(LyingFlat).Scale({1.f, 1.f, 0.05f}).Move({0.f, 0.f, z});
    return sights.Build("ImpactPreview");
}

struct ImpactPreviewMeshes {
    Ref<Mesh> Tinted = SightsMesh(0.f, -0.03f);
    /// Sets the ring off from a zone of the same colour.
    Ref<Mesh> Outline = SightsMesh(0.04f, -0.01f);
};

} // namespace

Ref<PowerObjectThrowableImpactPreview> PowerObjectThrowableImpactPreview::Build(Node& parent) {
    const auto& meshes = Engine::UntilShutdown<ImpactPreviewMeshes>();
    Draft root(parent, "ImpactPreview");
    auto& preview = root->Add<PowerObjectThrowableImpactPreview>();
    MeshRenderer::Build(root, meshes.Outline, Material::Shared("unlit"));
    preview._tinted = MeshRenderer::Build(root, meshes.Tinted, Material::Shared("unlit"));
    return root.Wake(preview);
}

void PowerObjectThrowableImpactPreview::Setup(const IPlayer& player) {
    _tinted->SetTint(player.VfxColorProvider()->GetVfxColor(VfxColorType::DefaultColor).WithAlpha(1.f));
}

} // namespace Corvel
