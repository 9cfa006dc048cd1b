#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of losing the connection during a match.
struct FlightModeBetterFlowConfig : GatedFeatureConfig {
    FlightModeBetterFlowConfig() { IsEnabled = true; }
};

} // namespace Corvel
