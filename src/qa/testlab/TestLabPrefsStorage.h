#pragma once

#include <string>
#include <string_view>

namespace Corvel {

/// Switches the preferences that a lab run needs (automated play, the metrics recorder, consent) and gives the earlier
/// values back afterwards, or at the next ordinary start when a run was cut off.
class TestLabPrefsStorage {
public:
    static constexpr std::string_view AppliedKey = "Corvel.Performance.TestLab.PrefsApplied";

    static void ApplyForSession();
    static void Restore();
    static void CleanupStaleIfNeeded();

    static std::string PreviousValueKey(std::string_view key);
    static std::string PreviousExistsKey(std::string_view key);
};

} // namespace Corvel
