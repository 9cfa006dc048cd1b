#pragma once

namespace Corvel {

/// An on-screen readout of the local player's speed.
// TODO(qa/overlays): the readout
class PlayerSpeedHud {
public:
    static void Create() {}
    static void Destroy() {}
};

} // namespace Corvel
