#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// When on, a hidden banner is also disabled, and takes no room on the screen.
struct DestroyBannersWhenHiddenConfig : GatedFeatureConfig {};

} // namespace Corvel
