/*
 * Keeps the latest pointer samples in a ring and, at release, judges the straight distance and
 * mean speed between the oldest and newest samples still inside the window.
 */
#include "gameplay/arena/train/SwipeDetector.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float MinSwipeDistanceInches = 0.2f;
constexpr float MinSwipeSpeedInchesPerSecond = 6.f;
constexpr float MinCredibleDpi = 20.f;
constexpr float DpiFallback = 160.f;

} // namespace

void SwipeDetector::AddSample(float time, Vector2 position) {
    _samples[_next] = {time, position};
    _next = (_next + 1) % SampleCapacity;
    _sampleCount = std::min(_sampleCount + 1, SampleCapacity);
}

bool SwipeDetector::IsSwipe(float releaseTime, float dotsPerInch) const {
    int recent = 0;
    while (recent < _sampleCount && releaseTime - Back(recent).Time <= SwipeWindow) {
        ++recent;
    }
    if (recent < 2) {
        return false;
    }
    const Sample& first = Back(recent - 1);
    const Sample& last = Back(0);
    // A density below 20 counts as unknown: at 0, a move of 40 pixels reads as 40 / 160 = 0.25
    // inches rather than dividing by zero.
    const float density = dotsPerInch < MinCredibleDpi ? DpiFallback : dotsPerInch;
    const float inches = Distance(first.Position, last.Position) / density;
    const float seconds = last.Time - first.Time;
    return inches >= MinSwipeDistanceInches && seconds > 0.f && inches / seconds >= MinSwipeSpeedInchesPerSecond;
}

} // namespace Corvel
