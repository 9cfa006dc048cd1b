#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// When the bonus round's clock runs out, the player slows to a stop while magnetised prizes still arrive.
struct BonusGameGracePeriodConfig : SwitchedFeatureConfig {};

} // namespace Corvel
