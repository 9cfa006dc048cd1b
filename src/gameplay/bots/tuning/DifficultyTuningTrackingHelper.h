#pragma once

#include "sdk/tracking/EventProperties.h"

namespace Corvel::DifficultyTuningTrackingHelper {

/// Adds the level's tuning to a match's analytics, as the JSON text "dts". Without any tuning it adds nothing.
void AppendTo(Sdk::EventProperties& data);

} // namespace Corvel::DifficultyTuningTrackingHelper
