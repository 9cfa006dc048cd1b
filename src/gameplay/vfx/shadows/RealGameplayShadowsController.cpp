/*
 * Adds shadow materials to renderers, takes them off again and tunes them. The constructor
 * prepares three shared materials: one for actors, a variant of it for zones, and one for props.
 * Values that differ between casters, such as the floor, go into each renderer's own properties,
 * so the shared materials stay unchanged. Changes to renderers pass through one helper, which
 * holds the feature check and the check for renderers that are gone.
 */
#include "gameplay/vfx/shadows/RealGameplayShadowsController.h"

#include "core/logging/VandorLogger.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "features/FeatureConfiguration.h"
#include "features/FeatureManager.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/vfx/shadows/RealGameplayShadowsConfig.h"

namespace Corvel {
namespace {

constexpr PropertyId FloorZ = "_FloorZ";
constexpr PropertyId ShadowScale = "_ShadowScale";
constexpr PropertyId ShadowColor = "_ShadowColor";
constexpr PropertyId HeightScale = "_HeightScale";

/// A character leans far back to face the camera. Light that comes down along its body keeps the shadow at its feet.
constexpr Vector4 ActorLight{0.14f, -0.92f, 1.12f, 0.62f};
/// The floor has the greater z, so the shadow shrinks as its caster rises.
constexpr float ActorHeightScale = 0.06f;

// The stencil lets a pixel be drawn only while it lacks the shaded mark, and drawing sets that
// mark. Where shadows overlap, the pixel is therefore darkened once and not once per caster.
Ref<Material> CreateGroundShadow(std::string name) {
    const Ref<Material> material = Material::Create("projected-shadow");
    material->SetName(std::move(name));
    material->SetQueue(GroundQueue::Shadows);
    material->SetStencil(GroundStencil::Shaded, CompareFunction::NotEqual, StencilOperation::Replace,
                         GroundStencil::ShadedMask, GroundStencil::ShadedMask);
    return material;
}

template <class Change>
void ForEach(RealGameplayShadowsController::Renderers renderers, Change change) {
    if (!RealGameplayShadowsController::IsEnabled()) {
        return;
    }
    for (const Handle<MeshRenderer>& renderer : renderers) {
        if (renderer) {
            change(*renderer);
        }
    }
}

void SetFloat(RealGameplayShadowsController::Renderers renderers, PropertyId property, float value) {
    ForEach(renderers, [&](MeshRenderer& renderer) { renderer.Properties().SetFloat(property, value); });
}

} // namespace

RealGameplayShadowsController::RealGameplayShadowsController()
    : _actors(CreateGroundShadow("ProjectedShadow_Actors")), _prop(CreateGroundShadow("ProjectedShadow_Props")) {
    _actors->SetVector("_Light", ActorLight);
    _actors->SetFloat(HeightScale, ActorHeightScale);

    // The copy is taken after the light and height scale are set, so it carries both. Values set
    // on the actors' material below this point would not reach it.
    _actorsOnZones = _actors->Clone();
    _actorsOnZones->SetName("ProjectedShadow_Actors_OnZones");
    _actorsOnZones->SetQueue(GroundQueue::ShadowsOnZones);
    // Draws where the zone mark is set and the covered mark is not. Zeroing the zone mark
    // afterwards keeps a second shadow from darkening the same pixel, and the write mask leaves
    // the other marks alone.
    _actorsOnZones->SetStencil(GroundStencil::Zone, CompareFunction::Equal, StencilOperation::Zero,
                               GroundStencil::Zone | GroundStencil::Covered, GroundStencil::Zone);
}

RealGameplayShadowsController::~RealGameplayShadowsController() = default;

// Asking for existence first makes the answer false, and not a failure, while there is no feature
// manager.
bool RealGameplayShadowsController::IsEnabled() {
    return FeatureManager::Exists() && FeatureManager::Configuration().RealGameplayShadows.IsEnabled();
}

// This is the shared material's value, the base for multipliers. A scale set on a single renderer
// does not show up here.
float RealGameplayShadowsController::PropShadowScale() const {
    return _prop->GetFloat(ShadowScale);
}

float RealGameplayShadowsController::ActorShadowScale() const {
    return _actors->GetFloat(ShadowScale);
}

float RealGameplayShadowsController::ActorShadowHeightScale() const {
    return _actors->GetFloat(HeightScale);
}

Color RealGameplayShadowsController::ActorShadowColor() const {
    return _actors->GetColor(ShadowColor);
}

void RealGameplayShadowsController::ApplyShadow(const Ref<Material>& material, Renderers renderers) const {
    if (!material) {
        VandorLogger::LogWarning("[RealGameplayShadows] Shadow material is null on service!", LogCategory::Features);
        return;
    }
    ForEach(renderers, [&](MeshRenderer& renderer) {
        if (std::ranges::count(renderer.Materials(), material) == 0) {
            // An index equal to the number of materials appends: a renderer with two gets the
            // shadow in slot 2, and its own materials keep their places.
            renderer.SetMaterial(material, static_cast<int>(renderer.Materials().size()));
        }
    });
}

void RealGameplayShadowsController::RemoveShadow(const Ref<Material>& material, Renderers renderers) const {
    ForEach(renderers, [&](MeshRenderer& renderer) {
        std::vector<Ref<Material>> materials = renderer.Materials();
        // The list is written back only if something was erased, so a renderer without this shadow
        // is not touched.
        if (std::erase(materials, material) > 0) {
            renderer.SetMaterials(std::move(materials));
        }
    });
}

void RealGameplayShadowsController::ApplyActorShadow(float floorValue, Renderers renderers) const {
    // The zone material comes off first, so a caster that had both is left with the plain shadow
    // alone.
    RemoveShadow(_actorsOnZones, renderers);
    ApplyShadow(_actors, renderers);
    SetProjectedFloor(renderers, floorValue);
}

void RealGameplayShadowsController::ApplyActorShadowOnZones(float floorValue, Renderers renderers) const {
    // This call strips the zone material, so it must come before the line that adds it.
    ApplyActorShadow(floorValue, renderers);
    ApplyShadow(_actorsOnZones, renderers);
}

void RealGameplayShadowsController::RemoveActorShadow(Renderers renderers) const {
    RemoveShadow(_actors, renderers);
    RemoveShadow(_actorsOnZones, renderers);
}

void RealGameplayShadowsController::ApplyPropShadow(float floorValue, Renderers renderers) const {
    ApplyShadow(_prop, renderers);
    SetProjectedFloor(renderers, floorValue);
}

void RealGameplayShadowsController::SetProjectedFloor(Renderers renderers, float floorValue) const {
    SetFloat(renderers, FloorZ, floorValue);
}

void RealGameplayShadowsController::SetPropShadowScale(Renderers renderers, float scaleMultiplier) const {
    // The multiplier applies to the material's base and not to the renderer's last value, so
    // repeated calls do not build up. With a base of 2, calling twice with 0.5 gives 1 both times.
    SetFloat(renderers, ShadowScale, PropShadowScale() * scaleMultiplier);
}

void RealGameplayShadowsController::SetActorShadowValues(Renderers renderers, float scale, float opacity) const {
    SetFloat(renderers, ShadowScale, scale);
    // Only the alpha is replaced, and it is held between 0 and 1: an opacity of 1.4 counts as 1.
    // The other channels come from the shared material.
    const Color color = ActorShadowColor().WithAlpha(Math::Clamp01(opacity));
    ForEach(renderers, [&](MeshRenderer& renderer) { renderer.Properties().SetColor(ShadowColor, color); });
}

void RealGameplayShadowsController::SetActorShadowHeightScale(Renderers renderers, float heightScale) const {
    SetFloat(renderers, HeightScale, heightScale);
}

} // namespace Corvel
