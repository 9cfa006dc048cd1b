#pragma once

#include "core/services/IService.h"
#include "engine/math/Color.h"
#include "engine/object/Object.h"

#include <span>

namespace Corvel {

class MeshRenderer;

/// Gives renderers the materials that project their shadows.
// TODO(gameplay/vfx): everything but what a skin's view calls
class RealGameplayShadowsController final : public Object, public IService {
public:
    using Renderers = std::span<const Handle<MeshRenderer>>;

    void OnServiceInitialize() override {}

    float ActorShadowScale() const { return 1.f; }
    float ActorShadowHeightScale() const { return 0.f; }
    Color ActorShadowColor() const { return Colors::Clear; }
    void ApplyActorShadow(float /*floorValue*/, Renderers) {}
    void ApplyActorShadowOnZones(float /*floorValue*/, Renderers) {}
    void RemoveActorShadow(Renderers) {}
    void SetActorShadowValues(Renderers, float /*scale*/, float /*opacity*/) {}
    void SetActorShadowHeightScale(Renderers, float /*heightScale*/) {}
};

} // namespace Corvel
