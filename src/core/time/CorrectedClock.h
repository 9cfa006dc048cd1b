#pragma once

#include "engine/data/DateTime.h"

#include <optional>
#include <string_view>

namespace Corvel {

struct HttpResponse;

/// This machine's clock plus its measured distance from a server's. All readers of one frame see the same instant.
class CorrectedClock {
public:
    DateTime UtcNow();
    DateTime LocalNow();
    DateTime LocalNowUncached() const { return UtcNowUncached().ToLocalTime(); }

    void CorrectTo(DateTime serverUtc) { _dateDelta = serverUtc - DateTime::UtcNow(); }
    void DropCorrection() { _dateDelta = {}; }

private:
    struct FrameValue {
        DateTime Value;
        int Frame = -1;
    };

    DateTime UtcNowUncached() const { return DateTime::UtcNow() + _dateDelta; }
    DateTime Frozen(FrameValue& cache, DateTime (CorrectedClock::*read)() const);

    TimeSpan _dateDelta;
    FrameValue _utcNow;
    FrameValue _localNow;
};

/// Reads the time out of a server's answer. Both throw `std::runtime_error` when the answer has none.
class ServerTime {
public:
    /// From a JSON object with `epoch_seconds`.
    static DateTime FromBody(std::string_view body);
    static DateTime FromDateHeader(const HttpResponse& response);
};

} // namespace Corvel
