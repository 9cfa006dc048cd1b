/*
 * Forwards the game's waits to the engine's; only Delay alters its input, by rounding, and chooses
 * between unscaled and scaled time.
 */
#include "core/async/VandorTask.h"

#include "engine/async/Waits.h"

#include <cmath>

namespace Corvel {

Task<> VandorTask::Delay(float seconds, CancellationToken token, bool ignoreTimeScale) {
    // For example, 0.12345 becomes 123.45, is rounded to 123 and waits 0.123 seconds, while 0.0004
    // becomes 0.
    const auto rounded = static_cast<float>(std::round(seconds * 1000.0) / 1000.0);
    return ignoreTimeScale ? Wait::UnscaledSeconds(rounded, std::move(token))
                           : Wait::Seconds(rounded, std::move(token));
}

Task<> VandorTask::DelayFrame(int framesCount, CancellationToken token) {
    return Wait::Frames(framesCount, std::move(token));
}
Task<> VandorTask::NextFrame(CancellationToken token) {
    return Wait::NextFrame(std::move(token));
}

Task<> VandorTask::WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    return Wait::Until(std::move(predicate), std::move(token));
}

} // namespace Corvel
