#pragma once

#include <cstdint>

namespace Corvel {

/// The frame clocks, in seconds.
namespace Time {

/// Scaled length of this frame; inside a fixed step, that step.
float Delta();
float UnscaledDelta();
/// Scaled time at the start of this frame; inside a fixed step, the time of that step.
float Now();
float UnscaledNow();
/// Keeps running within a frame and through a pause.
double SinceStartup();
int FrameCount();
/// How far this frame lies between the last fixed step and the next, 0..1.
float FixedStepFraction();

float Scale();
void SetScale(float scale);
float FixedStep();
void SetFixedStep(float seconds);

// For the main loop.
void BeginFrame(float realSeconds);
/// Enters the next fixed step that is due, or leaves the last one and answers false.
bool NextFixedStep();
void Reset();

} // namespace Time

/// The wall clock and the monotonic clock. Any thread may read them.
namespace Clock {

inline constexpr int64_t TicksPerSecond = 10'000'000;
inline constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

/// In ticks of 100 ns since the year 1.
int64_t UtcTicks();
/// Seconds since the process started. It never jumps, and counts the time that the machine sleeps.
double Monotonic();

/// From now on both clocks stand still but for Advance, which the main loop calls with each frame's length.
void MakeVirtual(int64_t utcTicks);
void MakeReal();
void Advance(double seconds);

} // namespace Clock

} // namespace Corvel
