#pragma once

#include "engine/async/Task.h"

namespace Corvel {

/// The game's waits. Unlike the engine's, a delay counts real time unless it is told otherwise.
class VandorTask {
public:
    /// The seconds are rounded to whole milliseconds.
    static Task<> Delay(float seconds, CancellationToken token, bool ignoreTimeScale = true);
    static Task<> DelayFrame(int framesCount, CancellationToken token);
    static Task<> NextFrame(CancellationToken token);
    static Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token);
};

} // namespace Corvel
