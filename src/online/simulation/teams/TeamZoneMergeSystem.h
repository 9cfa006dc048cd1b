#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Fuses a zone that has grown with the zones of its team that it now forms one piece with.
class TeamZoneMergeSystem final : public System {
public:
    void OnZoneGrown(Frame& frame, Entity zone, Entity capturer, FixedBounds2 growth) override;
};

} // namespace Corvel::Simulation
