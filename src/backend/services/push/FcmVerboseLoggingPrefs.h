#pragma once

#include <string>
#include <string_view>

namespace Corvel::Backend {

/// The preference that raises the push service's traces to warnings.
class FcmVerboseLoggingPrefs {
public:
    static std::string PreferencesKey();
    static bool Enabled();
    static void Trace(std::string_view message);
};

} // namespace Corvel::Backend
