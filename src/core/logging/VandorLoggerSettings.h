#pragma once

#include "core/logging/LogCategory.h"
#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace Corvel {

/// Bit flags. Errors and exceptions have none: they always pass.
enum class LogLevelFilter { None = 0, Verbose = 1, Info = 2, Warning = 4, All = -1 };

/// How one category is filtered and shown.
struct VandorLoggerCategoryConfig {
    LogCategory Category = LogCategory::General;
    LogLevelFilter EnabledLevels = LogLevelFilter::All;
    bool UseColour = true;
    Corvel::Color Color = Colors::White;
    std::string CachedHtmlColorTag;
    std::string CachedCategoryName;
};

/// Filters and colours for a development logger. The release logger passes them over.
struct VandorLoggerSettings {
    bool IncludeFullPath = false;
    LogLevelFilter DefaultEnabledLevels = LogLevelFilter::All;
    std::vector<VandorLoggerCategoryConfig> CategoryConfigs;

    void UpdateCache();
};

} // namespace Corvel
