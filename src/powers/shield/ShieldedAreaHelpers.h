#pragma once

#include "engine/math/Vector.h"

namespace Corvel {

class IPlayer;

/// The colliders by which shields keep players out.
// TODO(powers): everything but what the player calls
class ShieldedAreaHelpers {
public:
    static bool IsInShieldedArea(Vector3 /*position*/) { return false; }
    static void SetPlayerShieldColliderEnabled(IPlayer&, bool /*enabled*/) {}
};

} // namespace Corvel
