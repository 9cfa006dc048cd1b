/*
 * Gives out corrected time that stands still within a frame, and extracts a server's time from its
 * answers for that correction. Frozen fills a cache at the first read of a frame and repeats that
 * value until the next.
 */
#include "core/time/CorrectedClock.h"

#include "core/logging/VandorLogger.h"
#include "engine/async/Threads.h"
#include "engine/data/Json.h"
#include "engine/net/Http.h"
#include "engine/runtime/Time.h"

namespace Corvel {

DateTime CorrectedClock::UtcNow() {
    return Frozen(_utcNow, &CorrectedClock::UtcNowUncached);
}

DateTime CorrectedClock::LocalNow() {
    return Frozen(_localNow, &CorrectedClock::LocalNowUncached);
}

// UTC and local time have separate caches, each filled at its own first read. A correction made
// after that read shows from the next frame.
DateTime CorrectedClock::Frozen(FrameValue& cache, DateTime (CorrectedClock::*read)() const) {
    if (!MainThread::IsCurrent()) {
        VandorLogger::LogWarning("The frame's time can only be read on the main thread.");
        return (this->*read)();
    }
    // A cache starts at frame -1, so even a first read in frame 0 fills it.
    if (cache.Frame < Time::FrameCount()) {
        cache = {(this->*read)(), Time::FrameCount()};
    }
    return cache.Value;
}

DateTime ServerTime::FromBody(std::string_view body) {
    const Json answer = Json::Parse(body);
    const Json& seconds = answer["epoch_seconds"];
    if (seconds.IsNull()) {
        throw JsonError("The answer has no epoch_seconds");
    }
    return DateTime::FromUnixSeconds(seconds.AsInt64());
}

DateTime ServerTime::FromDateHeader(const HttpResponse& response) {
    // A missing header is parsed as an empty text, so absent and unreadable dates share one error
    // path.
    const auto date = DateTime::TryParse(response.Header("DATE").value_or(""));
    if (!date) {
        throw std::runtime_error("The answer has no readable Date header");
    }
    return date->ToUniversalTime();
}

} // namespace Corvel
