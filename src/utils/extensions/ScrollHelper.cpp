/*
 * Derives a scroll speed from the change in position between samples and weighs it against the
 * list's own velocity. The caller keeps the state between frames.
 */
#include "utils/extensions/ScrollHelper.h"

#include "engine/canvas/controls/RecyclingList.h"
#include "engine/runtime/Time.h"

namespace Corvel::ScrollHelper {

void SampleSpeed(SpeedState& state, const RecyclingList& scroller) {
    SampleSpeed(state, scroller.ScrollPosition());
}

void SampleSpeed(SpeedState& state, float scrollPosition) {
    // The first sample is measured against itself and gives 0, not a leap from position 0.
    if (!state.HasPreviousScrollPosition) {
        ResetSpeed(state, scrollPosition);
    }
    // Without elapsed time the last speed stands. Moving from 10 to 12 in 0.5 seconds gives 4.
    if (const float seconds = Time::UnscaledDelta(); seconds > 0.f) {
        state.SampledSpeed = std::abs(scrollPosition - state.PreviousScrollPosition) / seconds;
    }
    state.PreviousScrollPosition = scrollPosition;
}

// The sampled speed falls back to 0 too, so a jump to this position does not count as movement.
void ResetSpeed(SpeedState& state, float scrollPosition) {
    state = {.HasPreviousScrollPosition = true, .PreviousScrollPosition = scrollPosition};
}

float GetCurrentSpeed(const RecyclingList& scroller, const SpeedState& state) {
    return std::max(std::abs(scroller.LinearVelocity()), state.SampledSpeed);
}

bool IsSpeedAtOrAboveThreshold(const RecyclingList& scroller, const SpeedState& state, float speedThreshold) {
    return speedThreshold > 0.f && GetCurrentSpeed(scroller, state) >= speedThreshold;
}

} // namespace Corvel::ScrollHelper
