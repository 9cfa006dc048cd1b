#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the launcher's shortcuts. Its switches are read as they stand, with no games-played
/// gate.
struct ShortcutsConfig : SwitchedFeatureConfig {
    ShortcutsConfig() { IsEnabled = true; }

    bool FreeChestEnabled = true;
    bool StayEnabled = true;
    bool BugReportEnabled = true;
    CORVEL_DERIVED_FIELDS(SwitchedFeatureConfig, FreeChestEnabled, StayEnabled, BugReportEnabled)
};

} // namespace Corvel
