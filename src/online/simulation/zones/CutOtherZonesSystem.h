#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Takes out of every other zone what a growing zone now covers.
class CutOtherZonesSystem final : public System {
public:
    void OnZoneGrown(Frame& frame, Entity zone, Entity capturer, FixedBounds2 growth) override;
};

} // namespace Corvel::Simulation
