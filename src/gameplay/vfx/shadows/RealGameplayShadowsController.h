#pragma once

#include "core/services/IService.h"
#include "engine/math/Color.h"
#include "engine/object/Object.h"

#include <span>

namespace Corvel {

class Material;
class MeshRenderer;

/// Casts shadows by adding a material that draws a renderer's mesh once more, flattened onto the floor. While the
/// feature is off nothing here does anything; renderers that are gone are passed over.
class RealGameplayShadowsController final : public Object, public IService {
public:
    using Renderers = std::span<const Handle<MeshRenderer>>;

    static bool IsEnabled();

    RealGameplayShadowsController();
    ~RealGameplayShadowsController() override;

    void OnServiceInitialize() override {}

    float PropShadowScale() const;
    float ActorShadowScale() const;
    float ActorShadowHeightScale() const;
    Color ActorShadowColor() const;

    /// A renderer never gets the same material twice.
    void ApplyShadow(const Ref<Material>& material, Renderers renderers) const;
    void RemoveShadow(const Ref<Material>& material, Renderers renderers) const;
    void ApplyActorShadow(float floorValue, Renderers renderers) const;
    void ApplyActorShadowOnZones(float floorValue, Renderers renderers) const;
    void RemoveActorShadow(Renderers renderers) const;
    void ApplyPropShadow(float floorValue, Renderers renderers) const;

    void SetProjectedFloor(Renderers renderers, float floorValue) const;
    void SetPropShadowScale(Renderers renderers, float scaleMultiplier) const;
    void SetActorShadowValues(Renderers renderers, float scale, float opacity) const;
    void SetActorShadowHeightScale(Renderers renderers, float heightScale) const;

private:
    Ref<Material> _actors;
    Ref<Material> _actorsOnZones;
    Ref<Material> _prop;
};

} // namespace Corvel
