#pragma once

#include "online/simulation/model/SimulationPrototypes.h"

namespace Corvel::Simulation::EntityTemplates {

/// The players, trails and zones of both modes.
SimulationPrototypes Standard();

} // namespace Corvel::Simulation::EntityTemplates
