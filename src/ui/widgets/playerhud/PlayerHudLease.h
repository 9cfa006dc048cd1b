#pragma once

#include "engine/scene/Node.h"

namespace Corvel {

class PlayerHudView;
class PlayerHudViewsPool;

/// Holds a name tag while its player is on the screen.
// TODO(ui/widgets): everything but what the player calls
class PlayerHudLease {
public:
    static constexpr Vector3 FrustumBoundsSize{11.3f, 11.3f, 1.3f};

    using Callback = std::function<void(PlayerHudView&)>;

    PlayerHudLease(Node& /*followTarget*/, Callback /*onRented*/, Callback /*onReleased*/) {}

    void Ensure(const Handle<PlayerHudViewsPool>&) {}
    void Tick(bool /*visible*/) {}
    void Release() {}
};

} // namespace Corvel
