#pragma once

#include <string>

namespace Corvel::Backend {

/// Applies the choice of environment that a developer left in the preference store.
class NakamaDebuggerEnvironmentSession {
public:
    /// Holds a `NakamaEnvironment`. Only Development has an effect.
    static std::string PreferencesKey();
    /// Holds the name of a custom environment, and goes before the other key.
    static std::string CustomPreferencesKey();

    static void ClearCustomKey();
    static void ApplyPersistedEnvironmentEarly();
};

} // namespace Corvel::Backend
