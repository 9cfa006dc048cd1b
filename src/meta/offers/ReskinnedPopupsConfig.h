#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the re-skinned popups.
struct ReskinnedPopupsConfig : GatedFeatureConfig {};

} // namespace Corvel
