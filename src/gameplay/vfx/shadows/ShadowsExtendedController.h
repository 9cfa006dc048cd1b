#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Vector.h"
#include "gameplay/vfx/shadows/RealGameplayShadowsController.h"

#include <array>

namespace Corvel {

/// Projected shadows for the characters of menus, the world map and the chapters. They need the match's shadows on too.
class ShadowsExtendedController final : public Object, public IService {
public:
    using Renderers = RealGameplayShadowsController::Renderers;

    static bool IsFeatureEnabled();

    ShadowsExtendedController();
    ~ShadowsExtendedController() override;

    void OnServiceInitialize() override {}

    /// For a character that stands upright, on a floor at this y.
    void ApplyActorUiShadow(float floorValue, Renderers renderers);
    /// For one that stands on z = 0, as in a match.
    void ApplyActorWorldShadow(Renderers renderers) { Apply(ShadowType::World, renderers); }
    /// For one that stands upright, on the plane that `SetShadowPlane` gives.
    void ApplyActorChaptersShadow(Renderers renderers) { Apply(ShadowType::Chapters, renderers); }
    void SetShadowPlane(const Handle<MeshRenderer>& renderer, Vector3 planeOrigin, Vector3 planeNormal) const;

private:
    enum class ShadowType { Ui, World, Chapters };

    static Ref<Material> CreateMaterial(ShadowType type);

    /// False when nothing was applied.
    bool Apply(ShadowType type, Renderers renderers);

    CachedService<RealGameplayShadowsController> _shadows;
    std::array<Ref<Material>, 3> _materials;
};

} // namespace Corvel
