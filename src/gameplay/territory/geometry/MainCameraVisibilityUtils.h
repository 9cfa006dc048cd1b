#pragma once

#include "engine/math/Polygon.h"
#include "engine/object/Object.h"
#include "engine/render/Frustum.h"

#include <optional>

namespace Corvel {
class Camera;
}

/// Whether something is in view of the match's camera. A margin widens the thing in x and y.
namespace Corvel::MainCameraVisibilityUtils {

/// Empty while there is no camera service.
Handle<Camera> GetGameplayCamera();

/// None for a camera that is missing or switched off.
std::optional<Frustum> TryCalculateFrustumPlanes(const Handle<Camera>& camera);
std::optional<Frustum> TryCalculateFrustumPlanes();
/// As it was when first asked for in this frame.
const std::optional<Frustum>& TryGetFrameFrustumPlanes();

/// An outline on the ground. True without a camera, but false while the camera is off.
bool IsVisible(PointSpan points, float margin);
/// True without a camera, and while it is off.
bool IsVisible(const Bounds& bounds, float margin);
/// False without a camera, and while it is off.
bool IsWorldPointVisible(Vector3 position, Vector3 size, float margin);
bool IsWorldPointVisible(Vector3 position, Vector3 size, float margin, const Frustum& planes);

} // namespace Corvel::MainCameraVisibilityUtils
