/*
 * Gives characters shown outside a match a projected shadow by lending its own materials to
 * RealGameplayShadowsController. Apply checks the features and the service, makes the material for
 * the requested type on first use, and hands it over with the renderers. The floor or plane is
 * then set per renderer, so characters of one type can share a material.
 */
#include "gameplay/vfx/shadows/ShadowsExtendedController.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "features/FeatureConfiguration.h"
#include "features/FeatureManager.h"
#include "gameplay/vfx/shadows/ShadowsExtendedConfig.h"

namespace Corvel {
namespace {

/// Marks a pixel as shaded. The masks of a canvas count up from the lowest bit.
constexpr int ShadedBit = 0x80;

} // namespace

ShadowsExtendedController::ShadowsExtendedController() = default;

ShadowsExtendedController::~ShadowsExtendedController() = default;

bool ShadowsExtendedController::IsFeatureEnabled() {
    return RealGameplayShadowsController::IsEnabled() && FeatureManager::Configuration().ShadowsExtended.IsEnabled();
}

Ref<Material> ShadowsExtendedController::CreateMaterial(ShadowType type) {
    const Ref<Material> material = Material::Create("projected-shadow");
    material->SetKeyword("UPRIGHT", type != ShadowType::World);
    // The same bit is tested and written, so overlapping shadows shade a pixel once.
    material->SetStencil(ShadedBit, CompareFunction::NotEqual, StencilOperation::Replace, ShadedBit, ShadedBit);
    // Just ahead of the character, which on a screen is drawn among the canvas's graphics.
    material->SetQueue((type == ShadowType::Ui ? RenderQueue::Transparent : RenderQueue::Geometry) - 1);
    return material;
}

bool ShadowsExtendedController::Apply(ShadowType type, Renderers renderers) {
    if (!IsFeatureEnabled() || !_shadows.TryGet()) {
        return false;
    }
    // The enum's value is the index, so a new shadow type also needs a larger array.
    Ref<Material>& material = _materials[static_cast<std::size_t>(type)];
    if (!material) {
        material = CreateMaterial(type);
    }
    _shadows->ApplyShadow(material, renderers);
    return true;
}

void ShadowsExtendedController::ApplyActorUiShadow(float floorValue, Renderers renderers) {
    // True means that the service was found, so it can be used here without another check.
    if (Apply(ShadowType::Ui, renderers)) {
        _shadows->SetProjectedFloor(renderers, floorValue);
    }
}

void ShadowsExtendedController::SetShadowPlane(const Handle<MeshRenderer>& renderer, Vector3 planeOrigin,
                                               Vector3 planeNormal) const {
    if (renderer && IsFeatureEnabled()) {
        renderer->Properties().SetVector("_PlaneOrigin", Vector4(planeOrigin, 0.f));
        renderer->Properties().SetVector("_PlaneNormal", Vector4(planeNormal, 0.f));
    }
}

} // namespace Corvel
