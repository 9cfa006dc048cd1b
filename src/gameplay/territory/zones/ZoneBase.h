#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/OutlineIndex.h"
#include "engine/math/Polygon.h"
#include "gameplay/territory/zones/IZone.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Corvel {

class ColliderShape;
class CreatedAreaView;
class Material;
class Mesh;
class PolygonCollider;
class Texture;
class ZoneMeshBuildScheduler;
class ZoneView;
struct ZoneCreationData;

/// A territory: one polygon without holes, and the collider, area and picture that follow it. The polygon changes at
/// once; the picture follows when the scheduler gets to it.
class ZoneBase : public VandorBehaviour, public IZone {
public:
    static constexpr int MaxVisualMeshBuildAttempts = 3;

    /// The next picture is built at once, in place of waiting for the scheduler.
    bool SkipVisualMeshDeferral = false;

    int OwnerID() const final { return _ownerId; }
    void SetOwnerID(int ownerId) { _ownerId = ownerId; }
    /// Hides Object's: for a zone the question is always whether it has ended.
    bool IsDestroyed() const final { return _isDestroyed; }

    // The polygon

    /// Copies the points, and answers whether they make a zone.
    bool GenerateZoneMesh(PointSpan points);
    const std::vector<Vector2>& ZonePoints() const { return _zonePoints; }
    /// Changes with every change of the points, to a number that no zone had before.
    std::uint64_t OutlineVersion() const { return _outlineVersion; }
    float MeshArea() const { return _meshArea; }
    const Bounds& ZoneBounds() const { return _cachedZoneBounds; }
    void RefreshZoneBounds();
    /// Asks the custom collision world while that runs.
    bool IsPointInsideZoneCollider(Vector2 point) const;
    bool ContainsPointRaw(Vector2 point) const;
    /// The box test that `ContainsPointRaw` starts with: where it fails, so does that.
    bool BoxMayContain(Vector2 point) const {
        return _zonePoints.size() > 2 && _cachedZoneBounds.Contains(ToVector3(point, _cachedZoneBounds.min.z));
    }
    /// By their boxes alone.
    bool IsIntersecting(const ZoneBase& other) const { return _cachedZoneBounds.Intersects(other._cachedZoneBounds); }
    /// Whether their outlines come within a hair of each other, or one holds the other. If not, neither can take any
    /// ground from the other.
    bool Touches(const ZoneBase& other) const;
    std::optional<Vector2> TryFindZoneCenter(PointSpan points) const;
    /// The nearer end of the first edge that the segment crosses, or -1.
    int FindCrossingZonePointIndex(Vector2 point1, Vector2 point2) const;
    /// The outline's edges, indexed once for each outline.
    const OutlineIndex& ZoneEdges() const;
    int FindNearestZonePointIndex(Vector2 point) const;
    /// Sends the polygon to the custom collision world, if that runs.
    void TryFeedCollisionWorld() const;

    // Building the picture

    /// Empty for fewer than three points.
    static Ref<Mesh> CreateZoneMesh(PointSpan outline);
    void SetMeshBuildScheduler(Handle<ZoneMeshBuildScheduler> scheduler) { _meshBuildScheduler = std::move(scheduler); }
    bool BuildPendingVisualMesh();
    bool ForceBuildPendingVisualMesh();
    /// The picture shows the outline as it is now, with no new area of it still being revealed.
    bool IsPictureCurrent() const;

    // Appearance. `View` has the rest.

    ZoneView& View() const { return *_view; }
    /// Its `GetMesh` is the zone's mesh.
    const Handle<MeshRenderer>& ZoneRenderer() const final;
    const Handle<MeshRenderer>& ShadowRenderer() const;
    const Handle<MeshRenderer>& CreatedMeshRenderer() const;
    Color GetColor() const { return _color; }
    /// Only remembers the colour, for effects: the fill keeps its material's.
    void SetColor(Color color) { _color = color; }
    /// Also paints the fill.
    Color ShadowColor() const { return _shadowColor; }
    void SetShadowColor(Color color);
    void SetZoneTexture(Ref<Texture> texture);
    void SetMaterialsStencilRef(int stencilRef);
    void SetReflectiveStencilMaterial(const Ref<Material>& stencilMaterial, bool reflective);
    /// Derives the created area's material from the fill's as it is now.
    void UpdateCreatedMeshMaterial();
    void ShowMultiplierOverlays(Vector2 origin, const Ref<Texture>& texture);
    void SetMultiplierOverlaysWave(float radius, float alpha);
    void HideMultiplierOverlays();
    void PlayIntroductionInflateAnimation();

    // The area that a capture added

    /// Has it revealed once the picture is next built.
    void CaptureZoneCreationAnimation(PointSpan addedZonePoints, const ZoneCreationData& data);
    /// Reveals it now.
    void PopulateMeshAnimated(PointSpan points, const ZoneCreationData& data);
    void SkipMeshAnimated();
    /// The last capture's reveal has begun, or was skipped.
    bool CreatedMeshReady() const { return _createdMeshReady; }
    int CreatedAreaPointCount() const { return _createdAreaPointCount; }

protected:
    /// For a zone's template: adds the collider and the renderers to this component's node.
    void BuildParts();

    /// Empties the zone, and brings it back to life.
    void Init();
    void ResetForReuse();
    /// Ends the zone, and takes it out of the custom collision world.
    void MarkZoneDestroyed();

    virtual int GetCreatedMeshStencilRef() const { return 0; }
    CreatedAreaView& CreatedArea() const { return *_createdArea; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void TryRescheduleFailedVisualMeshBuild();
    void PlayPendingCreationAnimation();
    void LeaveScheduler();
    void MarkOutlineChanged();

    // What a search for the zone under a point reads of each zone, together on the line after the component's.
    int _ownerId = 0;
    bool _isDestroyed = false;
    Bounds _cachedZoneBounds;
    std::vector<Vector2> _zonePoints;
    Handle<PolygonCollider> _zoneCollider;

    Handle<ZoneView> _view;
    Handle<CreatedAreaView> _createdArea;
    Handle<ZoneMeshBuildScheduler> _meshBuildScheduler;

    /// The collider's index of its shape when that is the index of `_zonePoints`.
    const OutlineIndex* ColliderEdges() const;
    bool IndexesZonePoints(const ColliderShape& shape) const;

    /// The edges of `_zonePoints`, indexed when first searched after a change, unless the collider's serve.
    mutable OutlineIndex _zoneEdges;
    mutable bool _areZoneEdgesIndexed = false;
    /// The outline and the collider's shape for which `_areColliderEdgesShared` was found.
    mutable std::pair<std::uint64_t, std::uint64_t> _colliderEdgesChecked{0, 0};
    mutable bool _areColliderEdgesShared = false;
    std::uint64_t _outlineVersion = 0;
    float _meshArea = 0.f;

    Color _color = Colors::White;
    Color _shadowColor = Colors::Gray;
    bool _visualDirty = false;
    int _visualMeshBuildAttempts = 0;
    bool _createdMeshMaterialDirty = true;
    bool _createdMeshReady = false;
    int _createdAreaPointCount = 0;
};

} // namespace Corvel
