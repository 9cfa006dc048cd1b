/*
 * Builds the default preview, a translucent disc with a rim, and hands both to the view as the
 * elements that Setup will paint.
 */
#include "powers/effects/PowerPreviewEffectView.h"

#include "engine/art/Art.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"

namespace Corvel {

namespace {

struct PreviewAssets {
    PreviewAssets() {
        // Flat is declared below but already exists here, because member initializers run before
        // the constructor body. The depth test always passes and writes nothing, so other geometry
        // does not cut into the flat shapes.
        Flat->SetQueue(GroundQueue::Splashes);
        Flat->SetDepth(CompareFunction::Always, /*write=*/false);
    }

    Ref<Material> Flat = Material::Create("sprite");
};

constexpr int RingAlpha = 230;
constexpr int FillAlpha = 70;
constexpr float RingWidth = 0.25f;

} // namespace

Ref<PowerPreviewEffectView> PowerPreviewEffectView::Build(Node& parent) {
    const auto& assets = Engine::UntilShutdown<PreviewAssets>();
    Draft root(parent, "PowerPreview");
    auto& view = root->Add<PowerPreviewEffectView>();
    Node& graphics = root->CreateChild("Graphics", /*active=*/false);
    // The sprites are a unit wide, so that a scale of twice the radius covers the area.
    auto& fill = graphics.CreateChild("Fill").Add<SpriteRenderer>();
    fill.SetSprite(Art::Get("particles/dot"));
    // Two units wide, so the node's scale acts as a radius: a scale of 5 makes the disc 10 wide.
    fill.SetSize(Vector2(2.f));
    fill.SetMaterial(assets.Flat);
    const Handle<LineRenderer> ring = VFXUtilities::BuildRimLine(graphics, RingWidth);
    ring->SetMaterial(assets.Flat);
    view._graphics = graphics;
    // Lists that are not named stay empty, and Paint passes over them.
    view._primary = {.alpha = RingAlpha, .lineRenderers = {ring}};
    view._secondary = {.alpha = FillAlpha, .renderers = {fill}};
    return root.Wake(view);
}

} // namespace Corvel
