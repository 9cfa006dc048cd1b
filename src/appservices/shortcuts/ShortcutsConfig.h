#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of launcher shortcuts.
struct ShortcutsConfig : SwitchedFeatureConfig {
    // TODO(appservices/shortcuts): the fields and their defaults
};

} // namespace Corvel
