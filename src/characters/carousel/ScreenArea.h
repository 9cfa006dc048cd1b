#pragma once

#include "engine/math/Vector.h"

namespace Corvel {

class Camera;
class RectTransform;

/// Whether a screen point, in pixels from the lower left, falls inside a rectangle of the canvas as `camera` sees it.
bool ContainsScreenPoint(const RectTransform& area, Vector2 screenPoint, const Camera& camera);

} // namespace Corvel
