#pragma once

namespace Corvel {

class RecyclingList;

/// Measures how fast a list moves, also when code and not a finger moves it. Sample once a frame.
namespace ScrollHelper {

struct SpeedState {
    bool HasPreviousScrollPosition = false;
    float PreviousScrollPosition = 0.f;
    /// In scroll units a second, never negative.
    float SampledSpeed = 0.f;
};

void SampleSpeed(SpeedState& state, const RecyclingList& scroller);
void SampleSpeed(SpeedState& state, float scrollPosition);
void ResetSpeed(SpeedState& state, float scrollPosition);
float GetCurrentSpeed(const RecyclingList& scroller, const SpeedState& state);
/// A threshold of 0 or less is never reached.
bool IsSpeedAtOrAboveThreshold(const RecyclingList& scroller, const SpeedState& state, float speedThreshold);

} // namespace ScrollHelper

} // namespace Corvel
