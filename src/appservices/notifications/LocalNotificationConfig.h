#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of local notifications.
struct LocalNotificationConfig : GatedFeatureConfig {
    // TODO(appservices/notifications): the fields and their defaults
};

} // namespace Corvel
