#pragma once

#include <string_view>

namespace Corvel {

/// Lasts for one marked section. It records nothing in this build.
struct [[maybe_unused]] ProfilerMarkerScope {};

/// Names the hot sections of the game, at no cost: `const auto scope = ProfilerMarkerHelper::Auto("Zone.Build");`.
class ProfilerMarkerHelper {
public:
    // The performance debugger's switches.
    static inline bool DebugLoggerEnabled = false;
    static inline bool UIMarkersEnabled = false;

    static constexpr bool IsEnabled() { return false; }
    static constexpr void SetEnabled(bool /*enabled*/) {}

    [[nodiscard]] static constexpr ProfilerMarkerScope Auto(std::string_view /*name*/, bool /*condition*/ = true) {
        return {};
    }
};

} // namespace Corvel
