/*
 * Keeps the frame times, which move only when the main loop says so, and the tick clocks, which
 * follow the system or, once virtual, Advance. In each frame BeginFrame comes first, then
 * NextFixedStep until it answers false; only then do Delta and Now speak for the frame again. The
 * frame state is unguarded, while the virtual clock is atomic for readers on other threads.
 */
#include "engine/runtime/Time.h"

#include "engine/runtime/LongestFrame.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>

namespace Corvel {

namespace Time {
namespace {

// A step of zero would never catch up with the frame, and FixedStepFraction divides by it.
constexpr float ShortestFixedStep = 1e-4f;

struct State {
    double now = 0;
    double unscaledNow = 0;
    double fixedNow = 0;
    float delta = 0.f;
    float unscaledDelta = 0.f;
    float scale = 1.f;
    float fixedStep = 0.02f;
    float longestFrame = 1.f / 3.f;
    int frameCount = 0;
    bool inFixedStep = false;
} state;

} // namespace

float Delta() {
    return state.inFixedStep ? state.fixedStep : state.delta;
}
float UnscaledDelta() {
    return state.unscaledDelta;
}
float Now() {
    return static_cast<float>(state.inFixedStep ? state.fixedNow : state.now);
}
float UnscaledNow() {
    return static_cast<float>(state.unscaledNow);
}
double SinceStartup() {
    return Clock::Monotonic();
}
int FrameCount() {
    return state.frameCount;
}
float FixedStepFraction() {
    // With a step of 0.02, now at 0.05 and fixedNow at 0.04 the answer is 0.5. The slack in
    // NextFixedStep can put fixedNow just past now, hence the lower clamp.
    return std::clamp(static_cast<float>(state.now - state.fixedNow) / state.fixedStep, 0.f, 1.f);
}
float Scale() {
    return state.scale;
}
void SetScale(float scale) {
    state.scale = std::max(0.f, scale);
}
float FixedStep() {
    return state.fixedStep;
}
void SetFixedStep(float seconds) {
    state.fixedStep = std::max(ShortestFixedStep, seconds);
}

float LongestFrame() {
    return state.longestFrame;
}

void SetLongestFrame(float seconds) {
    state.longestFrame = seconds;
}

void BeginFrame(float realSeconds) {
    ++state.frameCount;
    state.unscaledDelta = realSeconds;
    state.unscaledNow += realSeconds;
    // The cap comes before the scale: a frame of 1 s at scale 0.5 gives 1/3 * 0.5, about 0.167,
    // while the unscaled delta stays 1.
    state.delta = std::min(realSeconds, state.longestFrame) * state.scale;
    state.now += state.delta;
}

bool NextFixedStep() {
    // With the step equal to the frame, rounding must not give some frames two steps and others none.
    constexpr double Slack = 1e-6;
    // From fixedNow 0 and now 0.05, steps of 0.02 run at 0.02 and 0.04; the third would reach 0.06
    // and is refused. The remaining 0.01 carries over to the next frame.
    state.inFixedStep = state.fixedNow + state.fixedStep <= state.now + Slack;
    if (state.inFixedStep) {
        state.fixedNow += state.fixedStep;
    }
    return state.inFixedStep;
}

void Reset() {
    state = {};
}

} // namespace Time

namespace Clock {
namespace {

int64_t ReadTicks(clockid_t clock) {
    constexpr int NanosecondsPerTick = 100;
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * TicksPerSecond + now.tv_nsec / NanosecondsPerTick;
}

// Monotonic subtracts this, so both readings must come from the same clock.
const int64_t startTicks = ReadTicks(CLOCK_BOOTTIME);
std::atomic<bool> isVirtual = false;
std::atomic<int64_t> virtualOrigin = 0;
std::atomic<int64_t> virtualElapsed = 0;

} // namespace

int64_t UtcTicks() {
    return isVirtual ? virtualOrigin + virtualElapsed : UnixEpochTicks + ReadTicks(CLOCK_REALTIME);
}

double Monotonic() {
    const int64_t ticks = isVirtual ? virtualElapsed.load() : ReadTicks(CLOCK_BOOTTIME) - startTicks;
    return static_cast<double>(ticks) / TicksPerSecond;
}

void MakeVirtual(int64_t utcTicks) {
    if (!isVirtual.exchange(true)) {
        virtualElapsed = 0;
    }
    // Makes UtcTicks answer utcTicks at once without setting Monotonic back: with 50 ticks elapsed
    // and 1000 asked for, the origin is 950.
    virtualOrigin = utcTicks - virtualElapsed;
}

void MakeReal() {
    isVirtual = false;
}
void Advance(double seconds) {
    virtualElapsed += std::llround(seconds * TicksPerSecond);
}

} // namespace Clock

} // namespace Corvel
