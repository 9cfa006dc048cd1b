/*
 * Copies the engine's last frame timing into a record and remembers its serial until shutdown, so
 * one frame is handed out once, whoever asks.
 */
#include "qa/performance/FrameTimings.h"

#include "engine/runtime/Timings.h"
#include "engine/runtime/UntilShutdown.h"

#include <algorithm>

namespace Corvel {

namespace {

struct LastRead {
    std::uint64_t Serial = 0;
};

LastRead& Seen() {
    return Engine::UntilShutdown<LastRead>();
}

} // namespace

int FrameTimings::GetLatestTimings(FrameTimingRecord& record) {
    const Timing frame = TimedScope::Last(TimedSection::Frame);
    if (frame.Serial == 0 || frame.Serial == Seen().Serial) {
        return 0;
    }
    Seen().Serial = frame.Serial;
    const double presentWait = TimedScope::Last(TimedSection::PresentWait).Milliseconds;
    record.CpuFrameTime = frame.Milliseconds;
    // A 16 ms frame with 10 ms of waiting leaves 6 ms of work; a wait longer than the frame gives
    // 0.
    record.CpuMainThreadFrameTime = std::max(0.0, frame.Milliseconds - presentWait);
    record.CpuMainThreadPresentWaitTime = presentWait;
    return 1;
}

} // namespace Corvel
