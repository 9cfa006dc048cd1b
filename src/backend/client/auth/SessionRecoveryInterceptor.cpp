#include "backend/client/auth/SessionRecoveryInterceptor.h"

#include "backend/client/auth/SessionRecovery.h"
#include "engine/async/Waits.h"
#include "engine/runtime/Time.h"
#include "wire/Rpc.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

namespace Corvel::Backend {

SessionRecoveryInterceptor::SessionRecoveryInterceptor(const AuthContext& context, Handle<SessionRecovery> recovery)
    : _server(context.Server),
      _recovery(std::move(recovery)),
      _sessions(context.Sessions),
      _recoveryWaitTimeoutMs(context.Settings.ResolveInitTimeoutMs()) {}

Task<std::string> SessionRecoveryInterceptor::InterceptAsync(UnaryCall call, Ref<CallInvoker> next) {
    // Sign-ins and refreshes show the server's key, and so never qualify.
    const SessionPtr caller = _sessions->Current();
    const bool mayRecover =
        caller && call.Metadata.HasOnlyBearer(caller->Token) && call.Path != Rpc::OnSessionInit.Path;
    std::exception_ptr rejection;
    try {
        co_return co_await next->CallAsync(call);
    } catch (const RpcError& error) {
        if (!mayRecover || error.Status() != RpcStatus::Unauthenticated) {
            throw;
        }
        rejection = std::current_exception();
    }

    const SessionPtr session = co_await FindReplaySessionAsync(caller, call.Deadline, call.Token);
    if (!session) {
        std::rethrow_exception(rejection);
    }
    call.Metadata.Replace(CallMetadata::Authorization, CallMetadata::Bearer(session->Token));
    call.Metadata.Replace(CallMetadata::SentAt, _server->SentAt());
    co_return co_await next->CallAsync(std::move(call));
}

Task<SessionPtr> SessionRecoveryInterceptor::FindReplaySessionAsync(SessionPtr caller, std::optional<double> deadline,
                                                                    CancellationToken token) {
    SessionPtr session = _sessions->Current();
    // A rejection that arrives after the session has changed needs no recovery of its own.
    if (session && session->Token == caller->Token) {
        double seconds = _recoveryWaitTimeoutMs / 1000.0;
        if (deadline) {
            seconds = std::min(seconds, *deadline - Clock::Monotonic());
        }
        const Task<SessionPtr> recovery = _recovery->EnsureFreshSessionAsync(token);
        co_await Wait::Within(BackendWaits::Ended(recovery), static_cast<float>(seconds));
        session = recovery.Status() == TaskStatus::Succeeded ? recovery.Result() : nullptr;
    }
    const bool isCallersOwn = session && !caller->UserId.empty() && session->UserId == caller->UserId;
    co_return isCallersOwn&& session == _sessions->Current() && !token.IsCancelled() ? session : nullptr;
}

} // namespace Corvel::Backend
