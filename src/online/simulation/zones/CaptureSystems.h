#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Closes the loop of a trail that came home: its ribbon, and all that it encloses, join the zone.
class MergeTrailSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Turns a trail into territory where it stands, as a killer's is.
class SolidifyTrailSystem final : public System {
public:
    void Update(Frame& frame) override;
};

} // namespace Corvel::Simulation
