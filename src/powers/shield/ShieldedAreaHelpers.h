#pragma once

namespace Corvel {

class IPlayer;

/// The colliders by which shields keep players out.
// TODO(powers): everything but what the player calls
class ShieldedAreaHelpers {
public:
    static void SetPlayerShieldColliderEnabled(IPlayer&, bool /*enabled*/) {}
};

} // namespace Corvel
