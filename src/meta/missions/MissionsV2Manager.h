#pragma once

#include "features/FeatureManager.h"

namespace Corvel {

/// The daily missions.
// TODO(meta/missions): everything but the switch
class MissionsV2Manager {
public:
    static bool Enabled() { return FeatureManager::Configuration().MissionsV2.Record().GetIsEnabledValue(); }
};

} // namespace Corvel
