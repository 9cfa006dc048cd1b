#pragma once

#include "core/services/IService.h"
#include "engine/math/Bounds.h"
#include "engine/object/Object.h"

namespace Corvel {

class Material;
class Node;
class Renderer;

/// Holds the materials that mirror things in reflective zones, and adds them to renderers.
class ZonesTexturesReworkController final : public Object, public IService {
public:
    ZonesTexturesReworkController();

    void OnServiceInitialize() override {}

    static bool IsFeatureEnabled();
    static bool AreReflectiveZonesEnabled();
    static bool IsActiveInDefaultGameMode();

    const Ref<Material>& SkinReflectionMaterial() const { return _skinReflectionMaterial; }
    const Ref<Material>& TrailReflectionMaterial() const { return _trailReflectionMaterial; }
    const Ref<Material>& CrownReflectionMaterial() const { return _crownReflectionMaterial; }
    const Ref<Material>& CollectableReflectionMaterial() const { return _collectableReflectionMaterial; }
    const Ref<Material>& ReflectiveZoneStencilMaterial() const { return _reflectiveZoneStencilMaterial; }

    /// Both do nothing unless reflective zones are on.
    static void AppendReflectionMaterial(const Node& root, const Ref<Material>& reflection);
    static void AppendReflectionMaterial(Renderer& renderer, const Ref<Material>& reflection);
    /// Bounds that also hold the mirror image, which the material draws at its offset below the model.
    static Bounds ExtendBoundsForReflection(const Material& reflection, Bounds localBounds);

private:
    Ref<Material> _skinReflectionMaterial;
    Ref<Material> _trailReflectionMaterial;
    Ref<Material> _crownReflectionMaterial;
    Ref<Material> _collectableReflectionMaterial;
    Ref<Material> _reflectiveZoneStencilMaterial;
};

} // namespace Corvel
