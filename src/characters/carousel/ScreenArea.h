#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Vector.h"

namespace Corvel {

class Camera;
class RectTransform;
class UiCameraController;

/// Whether a screen point, in pixels from the lower left, falls inside a rectangle of the canvas as `camera` sees it.
bool ContainsScreenPoint(const RectTransform& area, Vector2 screenPoint, const Camera& camera);

/// Looks the UI camera up into `camera` until there is one; whether there is.
bool FindUiCamera(CachedService<UiCameraController>& cameras, Handle<Camera>& camera);

} // namespace Corvel
