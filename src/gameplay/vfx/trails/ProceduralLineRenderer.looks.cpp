/*
 * Sets the materials, colours, queues and stencil values of the strips and caps. Colours from the
 * provider go into the renderer's properties and the main caps' tints, which leaves shared
 * materials untouched. Queue and stencil values live in a material, so a strip gets its own copy
 * through `OwnMaterial` before one is changed. The cut caps follow their strip's material, while
 * the main caps keep their own.
 */
#include "gameplay/vfx/trails/ProceduralLineRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"

namespace Corvel {
namespace {

constexpr PropertyId GlowColorProperty = "_GlowColor";
constexpr float TrailAlpha = 185.f / 255.f;
constexpr float GlowAlpha = 125.f / 255.f;

// Without a material, or if it lacks the property, the colour keeps its own alpha.
Color WithAlphaOf(Color color, const Ref<Material>& material, PropertyId property) {
    return material && material->Has(property) ? color.WithAlpha(material->GetColor(property).a) : color;
}

} // namespace

void ProceduralLineRenderer::Caps::SetMaterial(const Ref<Material>& material) const {
    Head->SetMaterial(material);
    Tail->SetMaterial(material);
}

void ProceduralLineRenderer::SetMaterial(int strip, const Ref<Material>& material) {
    if (!HasStrip(strip)) {
        return;
    }
    _meshRenderer->SetMaterial(material, strip);
    if (strip == TrailMesh::CutStrip) {
        _cutCaps.SetMaterial(material);
    }
}

Ref<Material> ProceduralLineRenderer::GetMaterial(int strip) const {
    return HasStrip(strip) ? _meshRenderer->GetMaterial(strip) : nullptr;
}

Ref<Material> ProceduralLineRenderer::OwnMaterial(int strip) {
    const Ref<Material> current = GetMaterial(strip);
    // A strip that does not exist gives null and returns before `_ownMaterials` is indexed. A
    // material set since the last copy differs from the stored one, and is copied in its turn.
    if (!current || _ownMaterials[strip] == current) {
        return current;
    }
    const Ref<Material> copy = current->Clone();
    _ownMaterials[strip] = copy;
    SetMaterial(strip, copy);
    return copy;
}

// On the cut strip, copying also hands the copy to the caps, so one write reaches both strip and
// caps.
void ProceduralLineRenderer::SetStencilRef(int strip, int stencilRef) {
    if (const Ref<Material> material = OwnMaterial(strip)) {
        material->SetInt(ShaderProperty::StencilRef, stencilRef);
    }
}

void ProceduralLineRenderer::SetOverlapRenderQueue(int renderQueue) {
    if (const Ref<Material> material = OwnMaterial(TrailMesh::MainStrip)) {
        material->SetQueue(renderQueue);
    }
    // Both main caps share one copy, made at the first call.
    if (!_ownCapMaterial) {
        _mainCaps.SetMaterial(_mainCaps.Head->GetMaterial()->Clone());
        _ownCapMaterial = _mainCaps.Head->GetMaterial();
    }
    _ownCapMaterial->SetQueue(renderQueue);
}

void ProceduralLineRenderer::SetColorProvider(Ref<IVfxColorProvider> colorProvider) {
    _colorProvider = std::move(colorProvider);
    ApplyColors();
}

void ProceduralLineRenderer::SetKeepMaterialAlpha(bool keep) {
    _keepMaterialAlpha = keep;
    ApplyColors();
}

Color ProceduralLineRenderer::GetColor() const {
    return _meshRenderer->Properties().GetColor(ShaderProperty::MainColor);
}

void ProceduralLineRenderer::ApplyColors() {
    // Without a provider the last colours stay.
    if (!_colorProvider) {
        return;
    }
    Color color = _colorProvider->GetVfxColor(VfxColorType::DefaultTrailColor);
    Color glow = _colorProvider->GetVfxColor(VfxColorType::DefaultAdditiveColor);
    const Ref<Material> main = GetMaterial(TrailMesh::MainStrip);
    // Unless the material's alpha is kept, the provider's is replaced by a fixed one: 185 / 255,
    // about 0.73, for the trail and 125 / 255, about 0.49, for the glow.
    color = _keepMaterialAlpha ? WithAlphaOf(color, main, ShaderProperty::MainColor) : color.WithAlpha(TrailAlpha);
    glow = _keepMaterialAlpha ? WithAlphaOf(glow, main, GlowColorProperty) : glow.WithAlpha(GlowAlpha);

    _meshRenderer->Properties().SetColor(ShaderProperty::MainColor, color);
    _meshRenderer->Properties().SetColor(GlowColorProperty, glow);
    // As tints, so that the caps of all trails are one draw.
    _mainCaps.Head->SetTint(color);
    _mainCaps.Tail->SetTint(color);
}

} // namespace Corvel
