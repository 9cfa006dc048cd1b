#pragma once

#include "backend/client/transport/RpcError.h"
#include "core/logging/LogCategory.h"

#include <exception>
#include <string>
#include <string_view>

namespace Corvel {

/// Tells ordinary trouble with the network or the server, which gets a warning, from a fault that must be reported.
class NakamaErrorReporting {
public:
    /// Looks through nested errors too. A cancellation always counts.
    static bool IsTransientOrNetworkError(const std::exception_ptr& thrown);
    static bool ShouldReportToCrashlytics(const std::exception_ptr& thrown) {
        return !IsTransientOrNetworkError(thrown);
    }

    /// What to throw when the backend cannot be asked just now.
    static Backend::RpcError NetworkError(const std::string& message) {
        return {Backend::RpcStatus::Unavailable, message};
    }
    /// Logs the message as a warning or as an error, whichever its cause deserves; nothing where the cause is a server
    /// that the connection found gone, which it has said once.
    static void Report(std::string_view message, const std::exception_ptr& cause, LogCategory category);
};

} // namespace Corvel
