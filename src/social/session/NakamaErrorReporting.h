#pragma once

#include <exception>

namespace Corvel {

/// Tells ordinary trouble with the network or the server, which gets a warning, from a fault that must be reported.
class NakamaErrorReporting {
public:
    /// Looks through nested errors too. A cancellation always counts.
    static bool IsTransientOrNetworkError(const std::exception_ptr& thrown);
    static bool ShouldReportToCrashlytics(const std::exception_ptr& thrown) {
        return !IsTransientOrNetworkError(thrown);
    }
};

} // namespace Corvel
