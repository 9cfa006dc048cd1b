#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of cloud save.
struct DataSavingConfig : GatedFeatureConfig {
    // TODO(cloudsave): the fields and their defaults
};

} // namespace Corvel
