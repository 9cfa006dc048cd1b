#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Announces a death early when a predicted cut is one that the victim can no longer escape.
class CheckPredictedTrailHitSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Announces a loop early that a predicted frame has closed.
class CheckPredictedZoneCloseSystem final : public System {
public:
    void Update(Frame& frame) override;
};

} // namespace Corvel::Simulation
