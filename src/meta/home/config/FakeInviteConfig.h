#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the invite-friends popup.
struct FakeInviteConfig : GatedFeatureConfig {
    // TODO(meta/home): the fields and their defaults
};

} // namespace Corvel
