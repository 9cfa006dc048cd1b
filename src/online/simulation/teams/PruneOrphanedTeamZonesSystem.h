#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Removes the small team zones that nobody is connected to, and kills those whose trail starts from no team ground.
class PruneOrphanedTeamZonesSystem final : public System {
public:
    void Update(Frame& frame) override;
};

} // namespace Corvel::Simulation
