#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Carries a player who steers along the wall, charges it through three tiers, and slings it off when it lets go.
class EdgeSlingshotSystem final : public System {
public:
    void Update(Frame& frame) override;
};

} // namespace Corvel::Simulation
