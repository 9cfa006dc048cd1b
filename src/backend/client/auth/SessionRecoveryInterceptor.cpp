/*
 * Passes a call on and, if it fails as Unauthenticated though it carried the current session's
 * token, looks for a newer session and passes the call on a second time. InterceptAsync notes the
 * caller's session before the first attempt; FindReplaySessionAsync then joins the shared
 * recovery, or takes a session that was installed meanwhile. When that method answers null, the
 * first rejection is thrown to the caller. The ReplayReport from BeginReplayDebug goes through
 * both methods and records how far the replay got.
 */
#include "backend/client/auth/SessionRecoveryInterceptor.h"

#include "backend/client/auth/SessionRecovery.h"
#include "backend/client/package/NakamaLogger.h"
#include "engine/async/Waits.h"
#include "engine/runtime/Log.h"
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
    // Settled before the first attempt, because the current session may be another one by the time
    // the rejection arrives.
    const bool mayRecover =
        caller && call.Metadata.HasOnlyBearer(caller->Token) && call.Path != Rpc::OnSessionInit.Path;
    std::exception_ptr rejection;
    try {
        co_return co_await next->CallAsync(call);
    } catch (const RpcError& error) {
        if (!mayRecover || error.Status() != RpcStatus::Unauthenticated) {
            throw;
        }
        // C++ allows no co_await inside a catch block, so the rejection is kept here and the
        // recovery is awaited outside it.
        rejection = std::current_exception();
    }

    const ReplayReport report = _recovery->BeginReplayDebug(std::string(call.Path));
    report(SessionReplayDebugResult::WaitingForRecovery, "");
    const SessionPtr session = co_await FindReplaySessionAsync(caller, call.Deadline, call.Token, report);
    if (!session) {
        std::rethrow_exception(rejection);
    }
    report(SessionReplayDebugResult::Replaying, "");
    // The token and the sending time belong to the first attempt and are written anew. The
    // deadline is left alone, so the replay has just the time that remains.
    call.Metadata.Replace(CallMetadata::Authorization, CallMetadata::Bearer(session->Token));
    call.Metadata.Replace(CallMetadata::SentAt, _server->SentAt());
    try {
        std::string response = co_await next->CallAsync(std::move(call));
        report(SessionReplayDebugResult::Succeeded, "");
        co_return response;
    } catch (...) {
        const bool isCancelled = GrpcCallCancellation::IsCancellation(std::current_exception());
        report(isCancelled ? SessionReplayDebugResult::Skipped : SessionReplayDebugResult::Failed,
               isCancelled ? "Replay was cancelled." : Log::Describe());
        // The replay's own error goes to the caller here, not the first rejection, and a second
        // Unauthenticated starts no further recovery.
        throw;
    }
}

Task<SessionPtr> SessionRecoveryInterceptor::FindReplaySessionAsync(SessionPtr caller, std::optional<double> deadline,
                                                                    CancellationToken token, ReplayReport report) {
    const auto refuse = [&](SessionReplayDebugResult result, const char* failure) -> SessionPtr {
        report(result, failure);
        return nullptr;
    };
    SessionPtr session = _sessions->Current();
    // A rejection that arrives after the session has changed needs no recovery of its own.
    if (session && session->Token == caller->Token) {
        // The shorter limit wins: with a timeout of 10000 ms and a deadline 4 seconds off, min(10,
        // 4) gives a wait of 4 seconds.
        double seconds = _recoveryWaitTimeoutMs / 1000.0;
        if (deadline) {
            seconds = std::min(seconds, *deadline - Clock::Monotonic());
        }
        const Task<SessionPtr> recovery = _recovery->EnsureFreshSessionAsync(token);
        co_await Wait::Within(BackendWaits::Ended(recovery), static_cast<float>(seconds));
        if (recovery.Status() == TaskStatus::Faulted) {
            const std::exception_ptr failure = recovery.Failure();
            report(SessionReplayDebugResult::Failed, Log::Describe(failure));
            NakamaLogger::Auth().Exception(failure, "Session recovery implementation threw; propagating the original "
                                                    "Unauthenticated.");
            co_return nullptr;
        }
        // A recovery that is still running when the time is up lands here, as does a cancelled
        // one.
        if (recovery.Status() != TaskStatus::Succeeded) {
            co_return refuse(SessionReplayDebugResult::Skipped, "Recovery wait was cancelled or timed out.");
        }
        session = recovery.Result();
    }
    if (!session) {
        co_return refuse(SessionReplayDebugResult::Skipped, "Recovery returned no session.");
    }
    // Two empty ids would compare equal further down, so unknown identities are turned away first.
    if (caller->UserId.empty()) {
        co_return refuse(SessionReplayDebugResult::Skipped, "The original caller identity was unavailable.");
    }
    if (session->UserId.empty()) {
        co_return refuse(SessionReplayDebugResult::Skipped, "The recovered session identity was unavailable.");
    }
    if (session->UserId != caller->UserId) {
        co_return refuse(SessionReplayDebugResult::RefusedIdentityMismatch, "Recovery changed the caller identity.");
    }
    if (token.IsCancelled()) {
        co_return refuse(SessionReplayDebugResult::Skipped, "The call was cancelled before replay.");
    }
    // Compares the objects and not their tokens, so even the copy that DropRefreshToken puts in
    // place counts as a change.
    if (session != _sessions->Current()) {
        co_return refuse(SessionReplayDebugResult::Abandoned, "The recovered session changed while replay started.");
    }
    co_return session;
}

} // namespace Corvel::Backend
