#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Corvel::Sdk {

/// A time server's Unix seconds, or why there are none.
struct TimeAnswer {
    std::optional<std::int64_t> EpochSeconds;
    std::string Failure;
};

/// The two ways of asking a server for the time.
class EngineTrustedTimeProvider {
public:
    /// From the "date" header of any web server.
    static Task<TimeAnswer> GetTimeFromUrl(std::string url, CancellationToken token = {});
    /// From the member "epoch_seconds" of a JSON answer.
    static Task<TimeAnswer> GetQuorvinTime(std::string url, CancellationToken token = {});
};

} // namespace Corvel::Sdk
