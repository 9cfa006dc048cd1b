/*
 * Makes the materials for reflections in zones and attaches them to models. Two kinds work
 * together through the stencil buffer: one marks the pixels of reflective zones, the others draw
 * only on marked pixels, so the marking has to be rendered first. Attaching is gated by the remote
 * configuration, and also grows the model's bounds to make room for the mirror image.
 */
#include "gameplay/territory/arena/ZonesTexturesReworkController.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/territory/arena/ZonesTexturesReworkConfig.h"

#include <algorithm>

namespace Corvel {

namespace {

Ref<Material> CreateReflection(float opacity) {
    const Ref<Material> material = Material::Create("reflection");
    material->SetQueue(GroundQueue::Reflections);
    material->SetFloat("_Opacity", opacity);
    // Passes where the reflective bit is set and the covered bit is clear. The mask leaves other
    // bits out of the comparison, and `Keep` leaves the mark in place for further reflections on
    // the same pixel.
    material->SetStencil(GroundStencil::Reflective, CompareFunction::Equal, StencilOperation::Keep,
                         GroundStencil::Reflective | GroundStencil::Covered);
    return material;
}

Ref<Material> CreateReflectiveStencil() {
    const Ref<Material> material = Material::Create("zone-shade");
    material->SetQueue(GroundQueue::ZoneReflective);
    // No colour is written; this material exists for its stencil mark alone.
    material->SetInt(ShaderProperty::ColorMask, 0);
    // The read mask drops the reflective bit from the comparison, so this passes on zone pixels
    // that aren't covered, marked already or not. The write mask then lets only the reflective bit
    // change, so the zone bit survives.
    material->SetStencil(GroundStencil::Zone | GroundStencil::Reflective, CompareFunction::Equal,
                         StencilOperation::Replace, GroundStencil::Zone | GroundStencil::Covered,
                         GroundStencil::Reflective);
    return material;
}

} // namespace

ZonesTexturesReworkController::ZonesTexturesReworkController()
    : _skinReflectionMaterial(CreateReflection(0.45f)),
      _trailReflectionMaterial(CreateReflection(0.35f)),
      _crownReflectionMaterial(CreateReflection(0.35f)),
      _collectableReflectionMaterial(CreateReflection(0.4f)),
      _reflectiveZoneStencilMaterial(CreateReflectiveStencil()) {}

bool ZonesTexturesReworkController::IsFeatureEnabled() {
    // `Exists` comes first, so that a question asked before there is a feature manager gets "off"
    // without touching the configuration.
    return FeatureManager::Exists() && FeatureManager::Configuration().ZonesTexturesRework.IsEnabled();
}

bool ZonesTexturesReworkController::AreReflectiveZonesEnabled() {
    return IsFeatureEnabled() && FeatureManager::Configuration().ZonesTexturesRework.Config().UseReflectiveZones;
}

bool ZonesTexturesReworkController::IsActiveInDefaultGameMode() {
    return IsFeatureEnabled() && GameManager::IsInDefaultMode();
}

void ZonesTexturesReworkController::AppendReflectionMaterial(const Node& root, const Ref<Material>& reflection) {
    // Inactive renderers are included, so a part that is shown later already has its reflection.
    for (const Handle<Renderer>& renderer : root.GetAllInChildren<Renderer>(Search::IncludeInactive)) {
        AppendReflectionMaterial(*renderer, reflection);
    }
}

void ZonesTexturesReworkController::AppendReflectionMaterial(Renderer& renderer, const Ref<Material>& reflection) {
    // Only models are mirrored, not particles or ribbons.
    auto* const model = dynamic_cast<MeshRenderer*>(&renderer);
    const std::vector<Ref<Material>>& materials = renderer.Materials();
    // The search for the same material makes repeated calls harmless: a second pass would add
    // another reflection and grow the bounds again.
    if (reflection && model && AreReflectiveZonesEnabled() && !materials.empty() &&
        std::ranges::find(materials, reflection) == materials.end()) {
        // The index one past the last appends: with two materials, the reflection goes to index 2
        // and the model's own stay as they are.
        renderer.SetMaterial(reflection, static_cast<int>(materials.size()));
        model->SetLocalBounds(ExtendBoundsForReflection(*reflection, model->LocalBounds()));
    }
}

Bounds ZonesTexturesReworkController::ExtendBoundsForReflection(const Material& reflection, Bounds localBounds) {
    static constexpr PropertyId ReflectionOffset = "_ReflectionOffset";
    const float offset = reflection.Has(ReflectionOffset) ? reflection.GetVector(ReflectionOffset).z : 1.f;
    // The offset counts in proportion to the diagonal, and its sign doesn't matter. A size of (3,
    // 4, 0) has a diagonal of 5; with an offset of 1 the growth is 10, which gives (13, 14, 10)
    // about the same centre, 5 more on every side.
    const float growth = 2.f * std::abs(offset) * glm::length(localBounds.Size());
    return Bounds::FromCenter(localBounds.Center(), localBounds.Size() + Vector3(growth));
}

} // namespace Corvel
