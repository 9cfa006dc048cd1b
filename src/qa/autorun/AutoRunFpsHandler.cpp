/*
 * Swaps the engine's frame rate, fixed step and longest frame for set values, and remembers the
 * replaced ones until they are restored.
 */
#include "qa/autorun/AutoRunFpsHandler.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/LongestFrame.h"
#include "engine/runtime/Time.h"

namespace Corvel {

namespace {

constexpr int TargetFps = 60;
constexpr float ForcedMaximumDeltaTime = 0.05f;

} // namespace

void AutoRunFpsHandler::Apply() {
    // A repeated `Apply` must not save the forced values as the ones to go back to.
    if (!_previous) {
        _previous = Pace{Application::TargetFrameRate(), Time::FixedStep(), Time::LongestFrame()};
    }
    Set({TargetFps, 1.f / TargetFps, ForcedMaximumDeltaTime});
}

void AutoRunFpsHandler::Restore() {
    // Emptying `_previous` makes a second `Restore` do nothing, and lets the next `Apply` save
    // afresh.
    if (const std::optional<Pace> previous = std::exchange(_previous, std::nullopt)) {
        Set(*previous);
    }
}

void AutoRunFpsHandler::Set(const Pace& pace) {
    Application::SetTargetFrameRate(pace.FrameRate);
    Time::SetFixedStep(pace.FixedStep);
    Time::SetLongestFrame(pace.LongestFrame);
}

} // namespace Corvel
