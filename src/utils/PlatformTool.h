#pragma once

namespace Corvel {

/// Whether the game runs on a phone. This build is for the desktop.
struct PlatformTool {
    static constexpr bool IsAndroid() { return false; }
    static constexpr bool IsIos() { return false; }
};

} // namespace Corvel
