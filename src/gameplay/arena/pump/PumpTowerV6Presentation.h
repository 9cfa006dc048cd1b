#pragma once

#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

/// How a pump tower comes and goes.
namespace Corvel::PumpTowerV6Presentation {

inline constexpr Vector3 HiddenScale{0.f, 0.f, 1.f};

/// With a tenth of the view to spare on each side. False without a camera.
bool IsInCameraView(Vector3 worldPosition);

/// Each first kills the target's other tweens.
Tween CreateSpawnTween(Node& target);
Tween CreateDespawnTween(Node& target);

} // namespace Corvel::PumpTowerV6Presentation
