/*
 * Draws a second copy of a renderer's shape from a child node with a material of its own. Show
 * takes over the source's draw state, resets the wave and wakes the node; SetWave then moves the
 * wave through the property block until Hide puts the node to sleep. The mesh is not taken from
 * the source, so whoever changes the source's mesh has to pass it to SetMesh too.
 */
#include "gameplay/territory/zones/look/ZoneOverlayView.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/GroundRendering.h"

namespace Corvel {

Ref<ZoneOverlayView> ZoneOverlayView::Build(MeshRenderer& source) {
    Node& node = source.Owner().CreateChild("MultiplierOverlay", /*active=*/false);
    auto& overlay = node.Add<ZoneOverlayView>();
    overlay._source = source;
    overlay._meshRenderer = node.Add<MeshRenderer>();
    overlay._meshRenderer->SetMaterial(Material::Create("zone-overlay"));
    return overlay;
}

void ZoneOverlayView::SetMesh(Ref<Mesh> mesh) {
    _meshRenderer->SetMesh(std::move(mesh));
}

void ZoneOverlayView::SetSourceVisible(bool visible) {
    _meshRenderer->SetEnabled(visible);
}

void ZoneOverlayView::Show(Vector2 origin, PropertyId textureId, const Ref<Texture>& texture) {
    // Read afresh each time, since the source's material, queue or stencil reference may have
    // changed since the last Show.
    CopySourceState();
    PropertyBlock& block = _meshRenderer->Properties();
    block.SetVector("_Origin", Vector4(origin, 0.f, 0.f));
    if (texture) {
        block.SetTexture(textureId, texture);
    }
    SetWave(0.f, 1.f);
    Owner().SetActive(true);
}

void ZoneOverlayView::SetWave(float radius, float alpha) {
    PropertyBlock& block = _meshRenderer->Properties();
    block.SetFloat("_Radius", radius);
    // Starts from the material's colour and replaces only its alpha, so repeated calls do not
    // build on each other.
    block.SetColor(ShaderProperty::MainColor, _meshRenderer->GetMaterial()->MainColor().WithAlpha(alpha));
}

void ZoneOverlayView::Hide() {
    Owner().SetActive(false);
}

void ZoneOverlayView::CopySourceState() {
    const Ref<Material>& source = _source->GetMaterial();
    if (!source) {
        return;
    }
    Material& own = *_meshRenderer->GetMaterial();
    // A source below ZoneFill gets an overlay one queue later, so one at ZoneFill - 5 is followed
    // at ZoneFill - 4, with no stencil comparison. From ZoneFill upwards the overlay has a fixed
    // queue and draws only where the stencil matches the source's reference.
    const bool isOnTop = source->Queue() >= GroundQueue::ZoneFill;
    own.SetQueue(isOnTop ? GroundQueue::ZoneOverlay : source->Queue() + 1);
    own.SetStencil(source->GetInt(ShaderProperty::StencilRef),
                   isOnTop ? CompareFunction::Equal : CompareFunction::Always, StencilOperation::Keep,
                   GroundStencil::Owner | GroundStencil::Zone | GroundStencil::Covered);
    if (source->Has(ShaderProperty::ZTest)) {
        own.SetInt(ShaderProperty::ZTest, source->GetInt(ShaderProperty::ZTest));
    }
}

} // namespace Corvel
