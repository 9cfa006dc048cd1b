#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Takes the destroyed trails out of the trails grid.
class TrailCleanupSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Takes the destroyed zones out of the zones grid.
class ZoneCleanupSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Destroys the entities that were marked during the frame.
class DestroyEntitySystem final : public System {
public:
    void Update(Frame& frame) override;
};

} // namespace Corvel::Simulation
