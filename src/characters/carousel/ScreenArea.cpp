/*
 * Answers whether a screen point lies over a canvas rectangle, and finds the UI camera that such a
 * test needs.
 */
#include "characters/carousel/ScreenArea.h"

#include "core/camera/UiCameraController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <limits>

namespace Corvel {

bool ContainsScreenPoint(const RectTransform& area, Vector2 screenPoint, const Camera& camera) {
    // Starting from the opposite extremes lets the first corner set both bounds. The result is an
    // upright box around the corners, edges included, so a rotated area also catches points just
    // outside its own outline.
    Vector2 low{std::numeric_limits<float>::max()};
    Vector2 high{std::numeric_limits<float>::lowest()};
    for (const Vector3& corner : area.WorldCorners()) {
        const Vector3 screen = camera.WorldToScreenPoint(corner);
        low = {std::min(low.x, screen.x), std::min(low.y, screen.y)};
        high = {std::max(high.x, screen.x), std::max(high.y, screen.y)};
    }
    return screenPoint.x >= low.x && screenPoint.x <= high.x && screenPoint.y >= low.y && screenPoint.y <= high.y;
}

bool FindUiCamera(CachedService<UiCameraController>& cameras, Handle<Camera>& camera) {
    // The service is asked only while the handle is empty.
    if (!camera) {
        if (const auto controller = cameras.TryGet()) {
            camera = controller->GetCamera();
        }
    }
    return static_cast<bool>(camera);
}

} // namespace Corvel
