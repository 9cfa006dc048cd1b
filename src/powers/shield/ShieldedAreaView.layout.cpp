/*
 * Builds the node tree of a shield and the meshes and materials that shields share. The meshes are
 * one unit across, so the scale animated by Activate is the diameter in world units. Build leaves
 * the rim collider and the graphic switched off, to be coloured by Setup and opened by Activate.
 */
#include "powers/shield/ShieldedAreaView.h"

#include "engine/art/Art.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GroundRendering.h"

#include <numbers>

namespace Corvel {

namespace {

constexpr int DomeQueue = 3000;

/// A half sphere of unit width, standing up from the ground.
Ref<Mesh> BuildDome() {
    constexpr int Steps = 10;
    std::vector<Vector2> profile;
    for (int step = 0; step <= Steps; ++step) {
        // Walks a quarter circle from the edge at (0.5, 0) to the top at (0, 0.5) in 11 points.
        const float angle = std::numbers::pi_v<float> * 0.5f * static_cast<float>(step) / Steps;
        profile.emplace_back(0.5f * std::cos(angle), 0.5f * std::sin(angle));
    }
    MeshBuilder dome;
    dome.Segments(40);
    // The turn brings the dome's axis onto z, the axis that Activate scales by DomeHeightRatio.
    dome.Lathe(profile).Rotate({-90.f, 0.f, 0.f}).Paint(Colors::White);
    return dome.Build("ShieldDome");
}

/// The rim where the dome meets the ground, a unit across.
Ref<Mesh> BuildRim() {
    MeshBuilder rim;
    rim.Segments(48);
    rim.Torus(0.5f, 0.018f).Rotate({90.f, 0.f, 0.f}).Paint(Colors::White);
    return rim.Build("ShieldRim");
}

// The constructor's body runs after the members below are initialised, so the materials exist by
// then. Shields share them, which is why colours go into each renderer's Properties instead.
struct ShieldAssets {
    ShieldAssets() {
        Dome->SetBlend(BlendMode::Alpha);
        Dome->SetCull(CullMode::Back);
        Dome->SetQueue(DomeQueue);
        // Without depth writes the translucent dome does not hide what is drawn after it.
        Dome->SetDepth(CompareFunction::LessEqual, /*write=*/false);
        Ground->SetQueue(GroundQueue::Splashes);
        Ground->SetDepth(CompareFunction::Always, /*write=*/false);
    }

    Ref<Mesh> DomeMesh = BuildDome();
    Ref<Mesh> RimMesh = BuildRim();
    Ref<Material> Rim = Material::Create("toy");
    Ref<Material> Dome = Material::Create("toy");
    Ref<Material> Ground = Material::Create("sprite");
};

} // namespace

Ref<ShieldedAreaView> ShieldedAreaView::Build(Node& parent) {
    const auto& assets = Engine::UntilShutdown<ShieldAssets>();
    Draft root(parent, "ShieldedArea");
    auto& view = root->Add<ShieldedAreaView>();
    auto& rim = root->CreateChild("Rim").Add<EdgeCollider>();
    rim.Owner().SetLayer(GameLayers::ShieldedAreaRim);
    rim.SetEdgeRadius(RimThickness);
    rim.SetEnabled(false);
    view._collider = rim;

    // A sibling of the rim collider, not its parent, so growing the graphic leaves the collider's
    // points, given in world units, unscaled.
    Node& graphic = root->CreateChild("Graphic", /*active=*/false);
    const Handle<MeshRenderer> dome = MeshRenderer::Build(graphic, assets.DomeMesh, assets.Dome);
    dome->Properties().SetColor(ShaderProperty::MainColor, Colors::White.WithAlpha(DomeAlpha));
    auto& ground = graphic.CreateChild("Ground").Add<SpriteRenderer>();
    ground.SetSprite(Art::Get("particles/dot"));
    ground.SetSize(Vector2(1.f));
    ground.SetMaterial(assets.Ground);
    view._graphic = graphic;
    view._dome = dome;
    view._ground = ground;
    view._rim = MeshRenderer::Build(graphic, assets.RimMesh, assets.Rim);
    return root.Wake(view);
}

} // namespace Corvel
