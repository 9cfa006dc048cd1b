/*
 * Tests boxes against the frustum of the camera that the cached controller service supplies. Both
 * `IsVisible` overloads compute the frustum on each call, while `IsWorldPointVisible` without
 * planes shares one per frame through the cache. The functions differ in what they answer when
 * there is no frustum, so they are not interchangeable.
 */
#include "gameplay/territory/geometry/MainCameraVisibilityUtils.h"

#include "core/camera/MainCameraController.h"
#include "core/services/CachedService.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"

namespace Corvel::MainCameraVisibilityUtils {
namespace {

// Gives a flat outline some depth, so that its box has a volume.
constexpr float GroundThickness = 1.f;

struct VisibilityCache {
    CachedService<MainCameraController> Controller;
    int FrustumFrame = -1;
    std::optional<Frustum> FrustumPlanes;
};

VisibilityCache& Cache() {
    return Engine::UntilShutdown<VisibilityCache>();
}

// The margin is added on both sides: a box 4 wide with a margin of 1 becomes 6 wide. Its depth
// stays the same.
Bounds Widened(Vector3 center, Vector3 size, float margin) {
    return Bounds::FromCenter(center, size + Vector3(2.f * margin, 2.f * margin, 0.f));
}

} // namespace

Handle<Camera> GetGameplayCamera() {
    const auto& controller = Cache().Controller.TryGet();
    return controller ? controller->GetCamera() : nullptr;
}

std::optional<Frustum> TryCalculateFrustumPlanes(const Handle<Camera>& camera) {
    if (!camera || !camera->IsActiveAndEnabled()) {
        return std::nullopt;
    }
    return camera->GetFrustum();
}

std::optional<Frustum> TryCalculateFrustumPlanes() {
    return TryCalculateFrustumPlanes(GetGameplayCamera());
}

const std::optional<Frustum>& TryGetFrameFrustumPlanes() {
    VisibilityCache& cache = Cache();
    // The exchange marks the frame as done while comparing it with the last one. An empty result
    // is therefore kept as well, and a camera switched on later in the frame is noticed in the
    // next.
    if (std::exchange(cache.FrustumFrame, Time::FrameCount()) != Time::FrameCount()) {
        cache.FrustumPlanes = TryCalculateFrustumPlanes();
    }
    return cache.FrustumPlanes;
}

bool IsVisible(PointSpan points, float margin) {
    if (points.empty()) {
        return false;
    }
    const auto planes = TryCalculateFrustumPlanes();
    if (!planes) {
        // Missing planes can mean no camera or one that is off, so the camera is fetched again to
        // tell the two apart.
        return !GetGameplayCamera();
    }
    // Only the box around the points is tested, so an L-shaped outline can count as visible when
    // just its empty corner is in view.
    const Rect area = Rect::Around(points);
    return planes->Intersects(Widened(ToVector3(area.Center()), ToVector3(area.Size(), GroundThickness), margin));
}

bool IsVisible(const Bounds& bounds, float margin) {
    const auto planes = TryCalculateFrustumPlanes();
    return !planes || planes->Intersects(Widened(bounds.Center(), bounds.Size(), margin));
}

bool IsWorldPointVisible(Vector3 position, Vector3 size, float margin) {
    const auto& planes = TryGetFrameFrustumPlanes();
    return planes && IsWorldPointVisible(position, size, margin, *planes);
}

bool IsWorldPointVisible(Vector3 position, Vector3 size, float margin, const Frustum& planes) {
    // A negative margin counts as zero here, whereas in `IsVisible` it would shrink the box.
    return planes.Intersects(Widened(position, size, std::max(margin, 0.f)));
}

} // namespace Corvel::MainCameraVisibilityUtils
