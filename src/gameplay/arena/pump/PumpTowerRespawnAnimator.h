#pragma once

#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace Corvel {
struct PumpTowerJumpSettings;
struct PumpTowerRespawnVfxSettings;
} // namespace Corvel

/// The jumps of a skin into and out of a tower. However a jump ends, the skin is back in its rest pose.
namespace Corvel::PumpTowerRespawnAnimator {

/// A jump is killed when `link` is deactivated.
Tween PlayEnter(Node& skin, Vector3 towerPoint, const PumpTowerJumpSettings& settings, Node& link);
Tween PlayExit(Node& skin, Vector3 towerPoint, const PumpTowerJumpSettings& settings, Node& link);
void Stop(Node& skin);

void PlaceVfx(Node& vfx, const PumpTowerRespawnVfxSettings& settings, Vector3 towerPivot, Vector3 playerPosition);

} // namespace Corvel::PumpTowerRespawnAnimator
