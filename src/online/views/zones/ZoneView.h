#pragma once

#include "core/assets/AssetLease.h"
#include "core/async/AsyncWatcher.h"
#include "core/services/CachedService.h"
#include "engine/math/Color.h"
#include "online/simulation/model/Events.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/kit/EntityView.h"

#include <vector>

namespace Corvel {
class CreatedAreaView;
class Material;
class MeshRenderer;
class PartyPlayground;
class SkinModel;
class SkinViewConfig;
class ZoneView;
} // namespace Corvel

namespace Corvel::Online {

class ViewStencilIdService;

/// One zone of the online match, a player's or a team's: its slab, drawn from the outline in the zones grid, the
/// sweep that reveals each captured area, the patch that shows a loop closing which the prediction expects, and the
/// swell of a new zone when its player drops in. Its materials and colours follow its owner's skin or team.
class ZoneView final : public EntityViewComponent {
public:
    static constexpr float MinPolygonArea = 0.0001f;
    static constexpr float PredictedPatchMaxLifetimeSeconds = 1.f;
    static constexpr float PatchPaleBlend = 0.55f;
    /// A team zone's reveals at once, one for each teammate's capture.
    static constexpr int MaxSweepRigs = 8;

    static Ref<ZoneView> Build(Node& parent);

    void Wire(Handle<Corvel::ZoneView> look, Handle<CreatedAreaView> createdArea, Handle<MeshRenderer> patch);

    static Color GetFillColor(const Material* zoneMaterial, const SkinModel& skin, int skinVariant);
    static Color PaleForPatch(Color color);

    bool IsTeamZone() const;
    /// The surface of the reveal that played last.
    Handle<MeshRenderer> CreatedMeshRenderer() const;
    Handle<MeshRenderer> StolenMesh() const { return _stolenMesh; }
    Color ZoneColor() const { return _zoneColor; }
    Color ShadowColor() const { return _shadowColor; }
    bool IsShowingSurface() const { return _hasSurface; }
    int SweepRigCount() const { return static_cast<int>(_sweepRigs.size()); }

    void NotifySpawnAnimationStarted();
    void SetVisibility(bool visible);
    void TryApplyPlayerZoneShadowZTest();
    void ReleasePlayerZoneShadowMaterial();

    void OnActivate(const Simulation::Frame& frame) override;
    void OnUpdateView() override;
    void OnLateUpdateView() override;
    void OnDeactivate() override;

private:
    void OnZoneChanged(const Simulation::EventOnZoneChanged& change);
    void OnZoneStolen(const Simulation::EventOnZoneStolen& stolen);
    void OnZoneChunkCut(const Simulation::EventOnZoneChunkCut& cut);
    void ZoneClosePredicted(const Simulation::EventPredictedZoneClose& close);
    void DeathPredicted(Simulation::Entity player);
    void OnDuplicatedSkinFound(Simulation::Entity player, Simulation::Entity otherPlayer);
    /// The owner's twin look; at least the first, as its mark may reach the frame after the event that reported it.
    int TwinVariant(const Simulation::Frame* frame) const;

    void BuildSurface();
    void AnimateCreatedZone(const Simulation::PointList& created, const Simulation::PointList& trail);
    void HidePredictedMeshPatch(bool fromOwnClose);
    void KillReveals();
    struct SweepRig {
        Handle<CreatedAreaView> View;
        /// The revealed area, in the match's points; kept for team zones.
        Simulation::PointList Contour;
    };
    SweepRig& AcquireSweepRig();
    void InvalidateRevealsOverLostTerritory();
    void TryPlayPendingIntroductionInflate();
    void StopIntroductionInflate();
    void MapToVisual(Simulation::PointSpan points, std::vector<Vector2>& mapped) const;

    Task<> LoadZoneMaterial(Handle<SkinModel> skin, std::string outfitId, int stencilId, CancellationToken token);
    void ApplyMaterial(const Ref<Material>& source, const SkinModel& skin, int stencilId);

    CachedService<PartyPlayground> _partyPlayground;
    CachedService<ViewStencilIdService> _stencilIds;
    Handle<Corvel::ZoneView> _look;
    Handle<CreatedAreaView> _createdArea;
    std::vector<SweepRig> _sweepRigs;
    std::size_t _lastStartedRig = 0;
    Handle<MeshRenderer> _patch;
    Handle<MeshRenderer> _stolenMesh;

    AsyncWatcher _materialAsyncWatcher;
    AssetLease<SkinViewConfig> _skinAssetsHandle;
    Ref<Material> _zoneMaterial;
    Ref<Material> _patchMaterial;
    Color _zoneColor = Colors::White;
    Color _shadowColor = Colors::Gray;
    int _stencilNumber = 0;

    PredictedDeathHelper _predictedDeath;
    int _predictedPatchFrame = -1;
    bool _predictedPatchFromLocal = false;
    float _predictedPatchShownTime = 0.f;
    bool _applyAlternativeVisuals = false;
    bool _isLocalPlayer = false;
    bool _hasSurface = false;

    bool _introductionInflatePending = false;
    bool _introductionInflateMeshReady = false;
    bool _introductionInflateMaterialsReady = true;
    bool _introductionInflateSpawnStarted = false;

    bool _mainMeshDirty = false;
    bool _createdMeshDirty = false;
    Simulation::PointList _pendingCreatedZonePoints;
    Simulation::PointList _pendingTrailPoints;
    std::vector<Vector2> _visualPoints;
};

} // namespace Corvel::Online
