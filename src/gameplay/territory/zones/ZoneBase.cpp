/*
 * Keeps a zone's polygon in step with its collider, area, bounds and entry in the custom collision
 * world, and redraws its picture afterwards. GenerateZoneMesh updates the first group at once,
 * then marks the picture dirty and either queues it with the scheduler or builds it on the spot.
 * BuildPendingVisualMesh draws the stored points later and, on success, starts the reveal that
 * CaptureZoneCreationAnimation left waiting in the created area. Edge searches go through an index
 * that is rebuilt lazily, keyed by the outline's version. A destroyed zone refuses new polygons
 * until Init revives it.
 */
#include "gameplay/territory/zones/ZoneBase.h"

#include "core/logging/VandorLogger.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/geometry/MainCameraVisibilityUtils.h"
#include "gameplay/territory/geometry/MathUtils.h"
#include "gameplay/territory/geometry/MeshUtils.h"
#include "gameplay/territory/geometry/ZoneUtils.h"
#include "gameplay/territory/zones/ZoneMeshBuildScheduler.h"
#include "gameplay/territory/zones/look/CreatedAreaView.h"
#include "gameplay/territory/zones/look/ZoneView.h"
#include "qa/performance/ProfilerMarkerHelper.h"

#include <fmt/format.h>

#include <bit>
#include <cstdint>

namespace Corvel {

namespace {

// Compared with a squared distance, so the limit is 3 units: a point 2.9 away gives 8.41 and
// passes quietly, one 3.5 away gives 12.25 and is logged.
constexpr float FarPointThresholdSqr = 9.f;
/// A capture this far off the screen is not animated.
constexpr float RevealMargin = 5.f;

} // namespace

void ZoneBase::BuildParts() {
    Node& node = Owner();
    node.SetTag(GameTags::Zone);
    node.SetLayer(GameLayers::Zone);
    _zoneCollider = node.Add<PolygonCollider>();
    _zoneCollider->SetTrigger(true);
    _view = ZoneView::Build(node);
    _createdArea = CreatedAreaView::Build(node);
}

void ZoneBase::Init() {
    _isDestroyed = false;
    ResetForReuse();
}

// Empties the zone but leaves the destroyed flag, owner id and colours alone; Init clears the flag
// itself. The scheduler handle is dropped too, so until a new one is set, GenerateZoneMesh builds
// its picture immediately.
void ZoneBase::ResetForReuse() {
    LeaveScheduler();
    _view->ResetForReuse();
    _createdArea->ResetForReuse();

    _zonePoints.clear();
    // Emptying the points is a change of outline like any other: without a new version, the cached
    // edges of the former polygon would still be served.
    MarkOutlineChanged();
    _zoneCollider->SetPathCount(0);
    _zoneCollider->SetEnabled(true);
    _cachedZoneBounds = {};
    _meshArea = 0.f;

    SkipVisualMeshDeferral = false;
    _visualDirty = false;
    // Makes the next reveal copy the fill's material again, since the fill may look different in
    // the zone's next life.
    _createdMeshMaterialDirty = true;
    _createdMeshReady = false;
    _createdAreaPointCount = 0;
}

// The exchange lets the first call through and turns later ones into no-ops, so one life of the
// zone is unregistered at most once, even when OnDestroy follows an earlier call.
void ZoneBase::MarkZoneDestroyed() {
    if (std::exchange(_isDestroyed, true)) {
        return;
    }
    if (auto* collision = CustomCollisionController::GetInstance()) {
        collision->UnregisterZone(_ownerId);
    }
}

// The removal has to come before the reset, because the handle is the way to reach the queue.
void ZoneBase::LeaveScheduler() {
    if (_meshBuildScheduler) {
        _meshBuildScheduler->Remove(*this);
    }
    _meshBuildScheduler.Reset();
}

// Polygons set while the node was inactive were held back by TryFeedCollisionWorld, so the current
// one is sent now.
void ZoneBase::OnEnable() {
    TryFeedCollisionWorld();
}

void ZoneBase::OnDisable() {
    auto* collision = CustomCollisionController::GetInstance();
    // A destroyed zone was already unregistered by MarkZoneDestroyed.
    if (collision && !_isDestroyed) {
        collision->RemoveZone(_ownerId);
    }
}

void ZoneBase::OnDestroy() {
    LeaveScheduler();
    MarkZoneDestroyed();
}

// The polygon

bool ZoneBase::GenerateZoneMesh(PointSpan points) {
    if (_isDestroyed) {
        return false;
    }
    // A caller may pass this zone's own ZonePoints() to rebuild it. Assigning a vector from a
    // range inside itself is undefined behaviour, so the copy is skipped then.
    if (points.data() != _zonePoints.data()) {
        _zonePoints.assign(points.begin(), points.end());
    }
    MarkOutlineChanged();
    // The collider's path is set before the bounds are refreshed, because they are read from the
    // collider; the other way round they would describe the previous outline.
    _zoneCollider->SetPath(0, _zonePoints);
    _meshArea = MathUtils::GetPolygonSurface(_zonePoints);
    RefreshZoneBounds();
    TryFeedCollisionWorld();

    _visualDirty = true;
    // A new outline gets its full number of attempts, whatever failures the previous one had.
    _visualMeshBuildAttempts = 0;
    // The meaning of the result depends on the branch: an immediate build reports whether the
    // picture could be shown, while a queued one can judge by the point count alone.
    if (SkipVisualMeshDeferral || !_meshBuildScheduler) {
        return ForceBuildPendingVisualMesh();
    }
    _meshBuildScheduler->Enqueue(*this);
    return _zonePoints.size() > 2;
}

void ZoneBase::MarkOutlineChanged() {
    // One counter serves all zones, so a version identifies both the zone and its outline. The
    // first number handed out is 1, which leaves 0 for a zone whose outline was never marked.
    static std::uint64_t lastVersion = 0;
    _outlineVersion = ++lastVersion;
    _areZoneEdgesIndexed = false;
}

void ZoneBase::RefreshZoneBounds() {
    _cachedZoneBounds = _zoneCollider->GetBounds();
}

void ZoneBase::TryFeedCollisionWorld() const {
    auto* collision = CustomCollisionController::GetInstance();
    // An empty polygon or an inactive node is not sent; OnEnable makes up for the latter.
    if (collision && !_isDestroyed && !_zonePoints.empty() && Owner().ActiveInHierarchy()) {
        collision->UpdateZone(_ownerId, _zonePoints);
    }
}

bool ZoneBase::Touches(const ZoneBase& other) const {
    return _zoneCollider->Shape().Overlaps(other._zoneCollider->Shape(), 0.f);
}

bool ZoneBase::IsPointInsideZoneCollider(Vector2 point) const {
    const auto* collision = CustomCollisionController::GetInstance();
    // The collision world is asked by owner id, so its answer reflects the polygon last sent to
    // it. The collider is the fallback when there is no controller.
    return collision ? collision->IsPointInZone(point, _ownerId) : ContainsPointRaw(point);
}

bool ZoneBase::ContainsPointRaw(Vector2 point) const {
    // The box test is cheap and also turns away outlines of fewer than three points, so the exact
    // collider query runs just for points that could be inside.
    return BoxMayContain(point) && _zoneCollider->OverlapPoint(point);
}

std::optional<Vector2> ZoneBase::TryFindZoneCenter(PointSpan points) const {
    return ZoneUtils::TryFindZoneCenter(*this, points);
}

int ZoneBase::FindCrossingZonePointIndex(Vector2 point1, Vector2 point2) const {
    // A loop's closing asks this of many short steps of its trail.
    return ZoneUtils::FindNearestZonePointIndexByCrossing(ZoneEdges(), point1, point2);
}

const OutlineIndex& ZoneBase::ZoneEdges() const {
    if (const OutlineIndex* collider = ColliderEdges()) {
        return *collider;
    }
    // Indexes the points on the first search after a change and reuses the result until
    // MarkOutlineChanged clears the flag. The returned reference therefore describes the outline
    // as it stands now and should not be kept across a change.
    if (!std::exchange(_areZoneEdgesIndexed, true)) {
        _zoneEdges.Clear();
        _zoneEdges.Add(_zonePoints, /*closed=*/true);
    }
    return _zoneEdges;
}

const OutlineIndex* ZoneBase::ColliderEdges() const {
    // Where the zone stands at the origin its collider has indexed the very same points in the same order, which is
    // the same index, link for link; only then is it read in place of a second one. That is checked once for each
    // outline and each change of the collider's shape.
    const ColliderShape& shape = _zoneCollider->Shape();
    const std::uint64_t revision = _zoneCollider->ShapeRevision();
    // Either number changing makes the comparison run again: the version covers new zone points,
    // the revision a changed collider shape. Otherwise the stored answer saves walking all the
    // points on each search.
    if (_colliderEdgesChecked != std::pair(_outlineVersion, revision)) {
        _colliderEdgesChecked = {_outlineVersion, revision};
        _areColliderEdgesShared = IndexesZonePoints(shape);
    }
    return _areColliderEdgesShared ? &shape.Outlines() : nullptr;
}

bool ZoneBase::IndexesZonePoints(const ColliderShape& shape) const {
    const auto links = shape.Links();
    // Equal sizes are also what keeps the loop below within _zonePoints.
    if (!shape.IsOneOutline() || links.size() != _zonePoints.size()) {
        return false;
    }
    // Compares bits, which is stricter than ==: 0.0 and -0.0 are equal as floats but count as
    // different here, so a shared index holds exactly the same numbers.
    const auto sameBits = [](Vector2 a, Vector2 b) {
        return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
    };
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (!sameBits(links[i].Start, _zonePoints[i])) {
            return false;
        }
    }
    return true;
}

int ZoneBase::FindNearestZonePointIndex(Vector2 point) const {
    float distanceSqr = 0.f;
    const int index = ZoneUtils::FindNearestZonePointIndexByDistance(_zonePoints, point, &distanceSqr);
    // A far point is reported but still returned. A negative index means no point was found, and
    // must not be used to read _zonePoints.
    if (index >= 0 && distanceSqr > FarPointThresholdSqr) {
        const Vector2 found = _zonePoints[index];
        VandorLogger::LogWarning(fmt::format("[{}] Nearest Zone point is pretty far: distance={}, "
                                             "trailPoint=({:.2f}, {:.2f}), zonePoint=({:.2f}, {:.2f})",
                                             _ownerId, distanceSqr, point.x, point.y, found.x, found.y));
    }
    return index;
}

// Building the picture

Ref<Mesh> ZoneBase::CreateZoneMesh(PointSpan outline) {
    return MeshUtils::CreatePolygonMesh(outline);
}

bool ZoneBase::IsPictureCurrent() const {
    return !_visualDirty && !_createdArea->IsPlaying();
}

bool ZoneBase::ForceBuildPendingVisualMesh() {
    // Leaves the queue before building, since a failed build queues the zone again; removing it
    // afterwards would throw that retry away.
    if (_meshBuildScheduler) {
        _meshBuildScheduler->Remove(*this);
    }
    return BuildPendingVisualMesh();
}

bool ZoneBase::BuildPendingVisualMesh() {
    // With nothing to draw, a living zone answers true because its picture is already up to date,
    // and a destroyed one answers false.
    if (_isDestroyed || !_visualDirty) {
        return !_isDestroyed;
    }
    RefreshZoneBounds();
    if (!_view->Show(_zonePoints, _cachedZoneBounds)) {
        // The picture the new area belongs to is missing, so its reveal is given up and marked
        // ready. A later successful retry shows the zone without it.
        if (std::exchange(_createdArea->Pending, std::nullopt)) {
            SkipMeshAnimated();
        }
        TryRescheduleFailedVisualMeshBuild();
        return false;
    }
    _visualDirty = false;
    _visualMeshBuildAttempts = 0;
    // The request to skip the queue lasts for one successful build. After a failure it stays set,
    // so the retry is due without any delay.
    SkipVisualMeshDeferral = false;
    PlayPendingCreationAnimation();
    return true;
}

void ZoneBase::TryRescheduleFailedVisualMeshBuild() {
    ++_visualMeshBuildAttempts;
    if (!_meshBuildScheduler) {
        return;
    }
    // With a limit of 3, the first and second failures queue the zone again and the third logs the
    // warning. The picture stays dirty, so a forced build can still try later.
    if (_visualMeshBuildAttempts < MaxVisualMeshBuildAttempts) {
        _meshBuildScheduler->Enqueue(*this);
        return;
    }
    VandorLogger::LogWarning(
        fmt::format("[{}] Zone mesh build failed {} times, zone stays invisible. PointsCount={}, MeshArea={}", _ownerId,
                    _visualMeshBuildAttempts, _zonePoints.size(), _meshArea),
        LogCategory::Zone);
}

// Appearance

const Handle<MeshRenderer>& ZoneBase::ZoneRenderer() const {
    return _view->Fill();
}

const Handle<MeshRenderer>& ZoneBase::ShadowRenderer() const {
    return _view->Shade();
}

const Handle<MeshRenderer>& ZoneBase::CreatedMeshRenderer() const {
    return _createdArea->Top();
}

void ZoneBase::SetShadowColor(Color color) {
    _shadowColor = color;
    _view->SetShadowColor(color);
}

void ZoneBase::SetZoneTexture(Ref<Texture> texture) {
    // This renderer gets a copy of the reference because the next line moves the original away.
    ZoneRenderer()->Properties().SetTexture(ShaderProperty::MainTexture, texture);
    CreatedMeshRenderer()->Properties().SetTexture(ShaderProperty::MainTexture, std::move(texture));
}

void ZoneBase::SetMaterialsStencilRef(int stencilRef) {
    _view->SetStencilRef(stencilRef);
}

void ZoneBase::SetReflectiveStencilMaterial(const Ref<Material>& stencilMaterial, bool reflective) {
    if (stencilMaterial) {
        ZoneView::ApplyReflectiveStencilMaterial(*ZoneRenderer(), stencilMaterial, reflective);
        _createdArea->SetReflectiveStencilMaterial(stencilMaterial, reflective);
    }
}

void ZoneBase::UpdateCreatedMeshMaterial() {
    _createdArea->CopyMaterialFrom(*ZoneRenderer()->GetMaterial(), GetCreatedMeshStencilRef());
    _createdMeshMaterialDirty = false;
}

void ZoneBase::ShowMultiplierOverlays(Vector2 origin, const Ref<Texture>& texture) {
    _view->ShowMultiplierOverlays(origin, texture);
}

void ZoneBase::SetMultiplierOverlaysWave(float radius, float alpha) {
    _view->SetMultiplierOverlaysWave(radius, alpha);
}

void ZoneBase::HideMultiplierOverlays() {
    _view->HideMultiplierOverlays();
}

void ZoneBase::PlayIntroductionInflateAnimation() {
    std::optional<Vector2> origin;
    if (!_zonePoints.empty()) {
        // Grows from the centre of the points' bounding box; without points the origin stays empty
        // and the view has to cope with that.
        origin = Rect::Around(_zonePoints).Center();
    }
    _view->PlayIntroductionInflateAnimation(origin);
}

// The area that a capture added

void ZoneBase::CaptureZoneCreationAnimation(PointSpan addedZonePoints, const ZoneCreationData& data) {
    // The points are copied, as the build may come frames later. A second capture before that
    // build replaces the first, so one reveal is pending at most.
    _createdArea->Pending = {{addedZonePoints.begin(), addedZonePoints.end()}, data};
    _createdMeshReady = false;
}

void ZoneBase::PlayPendingCreationAnimation() {
    // Taken out before it is played, so the same capture cannot be revealed again by the next
    // build.
    const auto capture = std::exchange(_createdArea->Pending, std::nullopt);
    if (!capture) {
        return;
    }
    if (MainCameraVisibilityUtils::IsVisible(capture->Points, RevealMargin)) {
        PopulateMeshAnimated(capture->Points, capture->Data);
    } else {
        SkipMeshAnimated();
    }
}

void ZoneBase::PopulateMeshAnimated(PointSpan points, const ZoneCreationData& data) {
    // The material must be ready before Play makes the layer visible.
    if (_createdMeshMaterialDirty) {
        UpdateCreatedMeshMaterial();
    }
    const auto scope = ProfilerMarkerHelper::Auto("ZONE_EXPANSION", ZoneRenderer()->IsVisible());
    const bool hasMesh = _createdArea->Play(points, data, _color, _shadowColor);
    // Points that make no mesh count as 0, yet the reveal is still marked ready so that nothing
    // waits for it.
    _createdAreaPointCount = hasMesh ? static_cast<int>(points.size()) : 0;
    _createdMeshReady = true;
}

void ZoneBase::SkipMeshAnimated() {
    _createdArea->Stop();
    _createdMeshReady = true;
}

} // namespace Corvel
