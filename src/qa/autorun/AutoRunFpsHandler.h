#pragma once

#include <optional>

namespace Corvel {

/// Holds the frame rate and the physics step at fixed values, so that runs on different machines can be compared.
class AutoRunFpsHandler {
public:
    void Apply();
    /// Puts back what was there before the first `Apply`.
    void Restore();

private:
    struct Pace {
        int FrameRate;
        float FixedStep;
        float LongestFrame;
    };

    static void Set(const Pace& pace);

    std::optional<Pace> _previous;
};

} // namespace Corvel
