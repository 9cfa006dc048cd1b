#pragma once

#include "online/simulation/model/Types.h"

namespace Corvel {

/// The modes of a party match, as the simulation runs them.
using MultiplayerGameMode = Simulation::MultiplayerGameMode;

} // namespace Corvel
