#pragma once

#include "core/services/CachedService.h"
#include "features/FeatureConfig.h"

namespace Corvel {

class AutoRunController;
class PlayerDebugger;

/// The remote configuration of crossing one's own trail.
struct AllowOwnTrailHitConfig : GatedFeatureConfig {
    AllowOwnTrailHitConfig() { IsEnabled = true; }

    /// Automated play turns it on, and the player debugger can turn it off.
    bool GetIsEnabledValue() const override;

private:
    // Asked each time a trail grows or is crossed: the two are found once, not looked up by type at every ask.
    CachedService<AutoRunController> _autoRun;
    CachedService<PlayerDebugger> _debugger;
};

} // namespace Corvel
