#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <optional>

namespace Corvel::Sdk {

/// One granted wait of a `BackOff`.
struct BackOffDelay {
    Task<> Elapsed;
    int Milliseconds = 0;
};

/// The growing, randomised waits of one sequence of retries.
class BackOff {
public:
    /// A negative count throws `std::out_of_range`.
    BackOff(int maxRetries, int baseDelayMs, int maxDelayMs);

    /// Nothing once the retries are used up.
    std::optional<BackOffDelay> TryDelay(CancellationToken token = {});

    int RetryCount() const { return _retryCount; }
    int MaxRetries() const { return _maxRetries; }
    bool IsExhausted() const { return _retryCount >= _maxRetries; }

private:
    int _maxRetries;
    int _baseDelayMs;
    int _maxDelayMs;
    int _retryCount = 0;
};

} // namespace Corvel::Sdk
