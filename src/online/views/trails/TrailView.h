#pragma once

#include "core/services/CachedService.h"
#include "online/simulation/model/Types.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/kit/EntityView.h"

namespace Corvel {
class IVfxColorProvider;
class Material;
class PlayerTrailView;
class SkinModel;
} // namespace Corvel

namespace Corvel::Online {

class ViewStencilIdService;

/// One player's trail in the online match, mirrored from the predicted frame into the game's trail ribbon. Only new
/// points are appended; the head follows the rendered player. A predicted death hides it, and a predicted loop
/// closing hides the part that the zone will take, until the verified frames agree or not.
class TrailView final : public EntityViewComponent {
public:
    static constexpr int OverZonesTrailRenderQueue = 1975;

    static Ref<TrailView> Build(Node& parent);

    void Wire(Handle<PlayerTrailView> line);

    /// Appends what is new; rebuilds when the drawn part no longer matches.
    void UpdateSmoothTrail(Simulation::PointSpan points, int startIndex);
    void ClearTrail();

    int DrawnPointCount() const;
    int StartIndex() const { return _smoothTrailStartIndex; }
    int RebuildCount() const { return _rebuildCount; }
    const PredictedDeathHelper& PredictedDeath() const { return _predictedDeath; }

    void OnActivate(const Simulation::Frame& frame) override;
    void OnLateUpdateView() override;
    void OnDeactivate() override;

private:
    void UpdateSkin(const Simulation::Frame& frame);
    void ApplyOverZonesTrail(int stencilId);
    Ref<IVfxColorProvider> GetVfxColorProvider(const Simulation::Frame& frame, Simulation::Entity player,
                                               const SkinModel& skin) const;
    void SetLineVisible(bool visible);
    void Rebuild(int startIndex);

    CachedService<ViewStencilIdService> _stencilIds;
    Handle<PlayerTrailView> _line;
    Ref<Material> _mainTrailMaterial;
    Ref<Material> _overZonesTrailMaterial;
    PredictedDeathHelper _predictedDeath;
    int _predictedZoneClosePointsCount = 0;
    int _predictedZoneCloseFrame = -1;
    bool _applyAlternativeVisuals = false;
    bool _isLocalPlayer = false;
    bool _isLineVisible = true;
    int _smoothTrailStartIndex = 0;
    int _smoothTrailAppendedCount = 0;
    Simulation::FixedVector2 _smoothTrailFirstAppendedPoint;
    Simulation::FixedVector2 _smoothTrailLastAppendedPoint;
    bool _smoothTrailForceRebuild = false;
    int _rebuildCount = 0;
};

} // namespace Corvel::Online
