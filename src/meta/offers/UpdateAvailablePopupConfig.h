#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of the popup for a newer version.
struct UpdateAvailablePopupConfig : GatedFeatureConfig {
    /// Older versions cannot play.
    std::string MinVersion;
    std::string StoreLink;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, MinVersion, StoreLink)
};

} // namespace Corvel
