#include "social/session/NakamaErrorReporting.h"

#include "backend/services/CorvelNakamaGrpcErrors.h"
#include "core/logging/VandorLogger.h"
#include "engine/async/Cancellation.h"
#include "engine/data/Strings.h"
#include "engine/runtime/Log.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace Corvel {

bool NakamaErrorReporting::IsTransientOrNetworkError(const std::exception_ptr& thrown) {
    return std::ranges::any_of(Backend::CauseChain(thrown), [](const std::exception_ptr& cause) {
        return IsCancellation(cause) || Backend::ErrorAs<std::system_error>(cause) ||
               Backend::CorvelNakamaGrpcErrors::IsTransientGrpcError(cause) ||
               Strings::Contains(Log::Describe(cause), "Network is unreachable");
    });
}

void NakamaErrorReporting::Report(std::string_view message, const std::exception_ptr& cause, LogCategory category) {
    if (Backend::FoundNoServer(cause)) {
        // The connection has said so once, and asks the server again by itself.
        return;
    }
    if (Backend::HeardNothing(cause)) {
        // A slow answer, or a server that has hung: the next call that hears nothing says it, once.
        VandorLogger::Log(std::string(message) + " (no answer yet)", category);
        return;
    }
    if (IsTransientOrNetworkError(cause)) {
        VandorLogger::LogWarning(message, category);
    } else {
        VandorLogger::LogError(message, category);
    }
}

} // namespace Corvel
