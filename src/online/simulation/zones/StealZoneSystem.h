#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Gives a killer its victim's zone and trail, bridged to its own zone when the two are close but do not touch.
class StealZoneSystem final : public System {
public:
    void Update(Frame& frame) override;
};

} // namespace Corvel::Simulation
