#pragma once

#include "online/simulation/zones/ZoneCut.h"

namespace Corvel::Simulation::TeamZoneCut {

/// Cuts ground that teammates share. Each piece that is large, or that somebody is connected to, lives on as a zone;
/// each owner goes with its piece, and one who is left with no ground under it or its trail is hit.
void Apply(Frame& frame, const ZoneCut& cut);

} // namespace Corvel::Simulation::TeamZoneCut
