#pragma once

namespace Corvel {

/// Whether anybody is measuring frame times. Each measurement enables it once and disables it once.
class FrameTimingToggle {
public:
    static void Enable();
    static void Disable();
    static bool IsEnabled();
};

} // namespace Corvel
