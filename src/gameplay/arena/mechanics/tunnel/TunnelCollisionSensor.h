#pragma once

#include "engine/object/Object.h"
#include "gameplay/arena/mechanics/tunnel/TunnelDataModel.h"

#include <vector>

namespace Corvel {

class Collider;
class Player;

/// Feels for a player underground, whose own colliders are off.
class TunnelCollisionSensor {
public:
    explicit TunnelCollisionSensor(TunnelCollisionMode mode) : _mode(mode) {}

    bool TouchesOpponent(const Player& player) const;
    /// Has each trigger that the player newly passes under react as if it had been driven into.
    void CollectPickups(const Player& player);
    void Reset() { _touched.clear(); }

private:
    TunnelCollisionMode _mode;
    std::vector<Handle<Collider>> _touched;
};

} // namespace Corvel
