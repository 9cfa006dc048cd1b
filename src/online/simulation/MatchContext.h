#pragma once

#include "online/lockstep/frame/SystemSchedule.h"
#include "online/simulation/System.h"
#include "online/simulation/model/MatchSettings.h"
#include "online/simulation/model/RuntimeConfig.h"
#include "online/simulation/model/SimulationPrototypes.h"
#include "online/simulation/paths/PathsGrid.h"

namespace Corvel::Simulation {

/// What all frames of a match share.
struct MatchContext : Lockstep::FrameContext {
    RuntimeConfig Config;
    MatchSettings Settings;
    SimulationPrototypes Prototypes;
    Lockstep::SystemSchedule<System> Systems;
    /// Too large to copy with each frame, so only verified frames may change it.
    PathsGrid ZonesGrid{/*arePathsClosed=*/true};
};

} // namespace Corvel::Simulation
