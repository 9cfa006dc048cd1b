#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/async/AsyncWatcher.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetReference.h"
#include "engine/math/Color.h"
#include "engine/math/Polygon.h"
#include "engine/object/Event.h"

namespace Corvel {

class Mesh;
class MeshRenderer;
class SkinModel;
class SkinViewConfig;
class SmoothZoneBorderView;
class ZoneWallsView;

/// A zone as it looked to its former owner, laid over the new owner's and wiped away by a growing circle.
class ZoneTransitionVfxElement final : public AsyncBehaviour {
public:
    /// Also when the play was cancelled.
    Event<Handle<ZoneTransitionVfxElement>> OnVfxComplete;

    /// Inactive.
    static Ref<ZoneTransitionVfxElement> Build(Node& parent);

    /// It keeps the mesh until the next set-up, for the paint particles that are still to rise from it.
    void Setup(const Ref<Mesh>& mesh, int activeVfxCount, const SkinModel& skin, const std::string& outfitId,
               int stencilRef, PointSpan points);
    Task<> Play(Vector2 origin, float radius, CancellationToken outerToken);
    /// Sinks by one place among the playing effects.
    void LowerHeight();
    void ForcePlayCancellation() { _playWatcher.ClearTokenSource(); }
    /// Lets go of the mesh and the skin.
    void OnGameEnd();
    const Handle<MeshRenderer>& PolygonRenderer() const { return _meshRenderer; }

private:
    void OnDispose() override { _playWatcher.Dispose(); }

    void SetupEdges(PointSpan points, const Mesh& mesh, int order, Color shadowColor, int stencilRef);
    Task<> SetupMaterialAsync(AssetReference skinAssets, int order, int stencilRef, CancellationToken token);
    void SetRadius(float radius);

    Handle<MeshRenderer> _meshRenderer;
    Handle<MeshRenderer> _shadowMeshRenderer;
    Handle<SmoothZoneBorderView> _smoothZoneBorderView;
    Handle<ZoneWallsView> _zoneWallsView;
    AssetHandle<SkinViewConfig> _skinAssetsHandle;
    AsyncWatcher _playWatcher;
    /// Tells a play that has been superseded from the present one.
    int _playCount = 0;
    /// How fast the circle grows, in units a second.
    float _speed = 5.f;
    bool _hasWalls = false;
};

} // namespace Corvel
