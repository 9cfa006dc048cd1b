#pragma once

#include "backend/client/package/NakamaLogger.h"

#include <stdexcept>
#include <string>

namespace Corvel::Backend {

/// Stops a package whose settings file is missing.
class SettingsLoadGuard {
public:
    /// Logs and throws `std::logic_error` for null.
    template <class Settings>
    static Settings& Require(Settings* settings, const std::string& displayName) {
        if (!settings) {
            const std::string message =
                displayName + " missing! Check 'assets/config/settings' and review your build logs.";
            NakamaLogger::Build().Error(message);
            throw std::logic_error(message);
        }
        return *settings;
    }
};

} // namespace Corvel::Backend
