/*
 * Runs the start-up of the session in three steps: connect, check for an update, sign the device
 * in. InitializeAsync hands callers one shared task, DriveAsync completes it, and RunPipelineAsync
 * orders the steps and turns their failures into outcomes. The results differ in effect, since
 * only ConnectionFailed can arm a retry that waits for the network. State is written and events
 * are raised before the callers get their answer, and not at all for a run whose lifetime token
 * has been cancelled.
 */
#include "backend/client/auth/NakamaAuthenticationHandler.h"

#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/auth/AuthHelpers.h"
#include "backend/client/auth/DeviceAuthentication.h"
#include "backend/client/auth/SessionRecovery.h"
#include "backend/client/auth/UpdateChecker.h"
#include "backend/identity/migration/LegacyAccountMigration.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/runtime/Application.h"
#include "sdk/core/async/AsyncExtensions.h"

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace Corvel::Backend {
namespace {

using Classifier = AuthNetworkFailureClassifier;

// In milliseconds, and inside the larger time limit that ConnectAsync sets. Running over it costs
// only a log line, not the connection.
constexpr int WarmupProbeMs = 5'000;

} // namespace

Task<NakamaInitEventArgs> NakamaAuthenticationHandler::InitializeAsync(CancellationToken token) {
    // Lifted on every call, even one that is answered from an earlier run. RetryOnReconnectAsync
    // must therefore look at the suppression before it calls this.
    NakamaAutoAuthSuppress::SetSuppressed(false);
    // Set only by a run that succeeded, so a failed or cancelled outcome is not kept and the next
    // call starts a new run.
    if (_isInitialized) {
        NakamaLogger::Auth().Debug("Already initialized, returning cached result.");
        return _initializeTask;
    }
    // The token of a caller who joins here is not used: only the caller who started the run can
    // cancel it through a token.
    if (IsInitializing()) {
        NakamaLogger::Auth().Debug("Initialization already in progress, awaiting existing task.");
        return _initializeTask;
    }
    const CompletionSource<NakamaInitEventArgs> callers;
    // Stored before DriveAsync starts, so that whatever the run reaches already sees
    // IsInitializing as true and joins it instead of starting a second one.
    _initializeTask = callers.GetTask();
    DriveAsync(callers, std::move(token)).Forget();
    return callers.GetTask();
}

Task<> NakamaAuthenticationHandler::DriveAsync(CompletionSource<NakamaInitEventArgs> callers, CancellationToken token) {
    // Taken once at the start, so that this run keeps watching its own lifetime. It is kept apart
    // from the linked token because the two cancellations differ: a cancelled lifetime discards
    // the result, while a cancelled caller's token still gives an outcome that is recorded and
    // announced.
    const CancellationToken lifetime = GetInitializeLifetimeToken();
    const auto run = CancellationSource::Linked({token, lifetime});
    try {
        NakamaLogger::Auth().Info("Starting initialization...");
        const NakamaInitEventArgs outcome = co_await RunPipelineAsync(run.Token());
        if (lifetime.IsCancelled()) {
            NakamaLogger::Auth().Debug("Initialization superseded; discarding result.");
        } else {
            // All of this precedes TrySetResult, so a subscriber that calls InitializeAsync from
            // the event gets this run's task and starts no other.
            _isInitialized = outcome.IsSuccess();
            SetInitFinished();
            ArmReconnectRetryIfNeeded(outcome);
            Events.OnInitCompletedEvent.Raise(outcome);
        }
        // A superseded run answers its callers too; without this they would wait for ever.
        callers.TrySetResult(outcome);
    } catch (...) {
        callers.TrySetException(std::current_exception());
    }
}

Task<NakamaInitEventArgs> NakamaAuthenticationHandler::RunPipelineAsync(CancellationToken token) {
    // An assignment, which clears what the previous run observed. ObserveOffline only adds to it
    // later in the run.
    _observedDisconnectedDuringInit = _context.IsOffline();
    if (const auto& blocked = _updateChecker->Block()) {
        // The wall stands: asking again could only say the same.
        co_return *blocked;
    }
    const auto cached = _updateChecker->UsableCacheEntry();
    // Each start asks the server, which may have raised its lowest version since it last answered, so that a forced
    // update reaches every player at their next start. Only a forced update that it gave is put up at once, for the
    // server could only say the same or lift it; it is asked all the same, and where it has lifted it, the wall goes
    // and the start goes on as any other, asking again what it has to say of this version.
    if (cached && cached->Response.Action == UpdateCheckAction::Force &&
        cached->IsFresh(_context.Settings.UpdateCheckCacheTtlMinutes)) {
        NakamaLogger::Auth().Info(fmt::format("Update check cache hit (fresh) for version '{}', action={}; the wall "
                                              "stands while the server is asked again.",
                                              Application::Version, Enum::Name(cached->Response.Action)));
        if (const auto blocked = co_await _updateChecker->ConsumeCachedUpdateCheckAsync(*cached, /*isFresh=*/true)) {
            const Task<> connecting = ConnectAsync(token);
            // Ended waits without throwing, so the failure is read from the task afterwards and
            // can be turned into an outcome.
            co_await BackendWaits::Ended(connecting);
            // The server is asked only over a connection that came up. If it did not, or if the
            // answer does not lift the wall, the cached outcome stands.
            if (connecting.Failure() || !co_await _updateChecker->AskAgainUnderTheWallAsync(token)) {
                co_return *blocked;
            }
            co_return co_await AuthenticateAsync(token);
        }
    }

    const Task<> connecting = ConnectAsync(token);
    co_await BackendWaits::Ended(connecting);
    if (!connecting.Failure()) {
        co_return co_await AuthenticateAsync(token);
    }
    // The token is read after the failure, so a run that was cancelled reports Cancelled whatever
    // type of exception the connection ended with.
    const NakamaInitEventArgs failure = OutcomeOfConnectFailure(connecting.Failure(), token.IsCancelled());
    if (!cached) {
        co_return failure;
    }
    NakamaLogger::Auth().Info(
        fmt::format("Server unreachable; falling back to cached update check (age {:.1f} min, action={}).",
                    cached->AgeMinutes(), Enum::Name(cached->Response.Action)));
    // Here the entry's age does not matter, only whether it blocks. An entry that yields an
    // outcome replaces the connection failure; one that yields nothing leaves the failure as the
    // result.
    co_return (co_await _updateChecker->ConsumeCachedUpdateCheckAsync(*cached, /*isFresh=*/false)).value_or(failure);
}

// The wait for connectivity comes before the time limit of the warm-up and does not use it up.
// With 10,000 ms for the wait and 20,000 ms for the limit, an offline start can spend up to about
// 30 seconds here.
Task<> NakamaAuthenticationHandler::ConnectAsync(CancellationToken token) {
    const NakamaSettingsAsset& settings = _context.Settings;
    if (ObserveOffline()) {
        NakamaLogger::Auth().Info(fmt::format("Initialization: connectivity reports {}; waiting up to {}ms for "
                                              "Connected before opening the gRPC channel.",
                                              _context.ConnectivityName(), settings.AuthRetryMaxDelayMs));
        co_await ConnectivityAwaiter::WaitForConnectedAsync(_context.Connectivity, settings.AuthRetryMaxDelayMs, token);
    }
    co_await BackendWaits::WithTimeout<void>(std::bind_front(&NakamaAuthenticationHandler::WarmUpAsync, this),
                                             settings.ResolveInitTimeoutMs(), token);
}

Task<> NakamaAuthenticationHandler::WarmUpAsync(CancellationToken token) {
    // Outside the try block on purpose: a failure here fails the connection, whereas one of the
    // probe below is only logged.
    co_await _context.Server->InitializeAsync(_context.Settings.EnvironmentDefinition());
    try {
        co_await BackendWaits::WithTimeout<void>(
            std::bind_front(&GrpcNakamaApiClient::WarmupAsync, _context.GetApiClient()), WarmupProbeMs, token);
    } catch (const std::exception&) {
        const std::exception_ptr thrown = std::current_exception();
        const std::string how =
            ErrorAs<TimeoutError>(thrown) ? fmt::format("timed out after {}ms", WarmupProbeMs) : "failed";
        NakamaLogger::Auth().Warn(
            fmt::format("Warmup probe {} ({}); continuing to device auth, which retries on its own.", how,
                        Classifier::Summarize(thrown)));
    }
}

Task<NakamaInitEventArgs> NakamaAuthenticationHandler::AuthenticateAsync(CancellationToken token) {
    try {
        if (const auto blocked = co_await _updateChecker->RunUpdateCheckAsync(token)) {
            NakamaLogger::Auth().Info("Initialization blocked by the update check: " + Enum::Name(blocked->Result));
            co_return *blocked;
        }
        co_await _device->StartAsync(token);
        // UserId is read only after StartAsync has ended, when the session of the sign-in is in
        // place.
        co_return NakamaInitEventArgs(NakamaInitResult::Success, _context.Settings.Environment, UserId());
    } catch (const UpdateRequiredException& blocked) {
        NakamaLogger::Auth().Info("Sign-in stopped by the update check: " + Enum::Name(blocked.Outcome.Result));
        co_return blocked.Outcome;
    } catch (...) {
        co_return OutcomeOfAuthFailure(std::current_exception());
    }
}

NakamaInitEventArgs NakamaAuthenticationHandler::OutcomeOfConnectFailure(const std::exception_ptr& thrown,
                                                                         bool wasCancelled) const {
    // Tested first, so that a cancelled run is neither logged as an error nor reported as
    // ConnectionFailed, which could arm the reconnect retry.
    if (wasCancelled) {
        NakamaLogger::Auth().Info("Initialization cancelled before device auth: " + ErrorTypeName(thrown));
        return Failure(NakamaInitResult::Cancelled);
    }
    if (ErrorAs<TimeoutError>(thrown)) {
        NakamaLogger::Auth().Warn(fmt::format(
            "Initialization pre-auth timed out after {}ms; reporting ConnectionFailed so offline boot can proceed.",
            _context.Settings.ResolveInitTimeoutMs()));
    } else {
        NakamaLogger::Auth().Exception(thrown, "Failed to initialize Nakama server");
    }
    return Failure(NakamaInitResult::ConnectionFailed, Log::Describe(thrown), Classifier::NormalizeErrorCode(thrown));
}

// The tests go from the specific to the general, and what none of them knows becomes
// AuthenticationFailed, which arms no reconnect retry.
NakamaInitEventArgs NakamaAuthenticationHandler::OutcomeOfAuthFailure(const std::exception_ptr& thrown) const {
    using enum NakamaInitResult;
    const Sdk::LogCategory& log = NakamaLogger::Auth();
    const std::string message = Log::Describe(thrown);
    if (GrpcCallCancellation::IsCancellation(thrown)) {
        log.Info("Initialization cancelled");
        return Failure(Cancelled);
    }
    const bool isLegacyTimeout = ErrorAs<LegacyDeviceAuthenticationTimeoutException>(thrown);
    // Both timeouts give callers the same reason and code; only the log tells them apart.
    if (isLegacyTimeout || ErrorAs<NativeDeviceAuthDrainTimeoutException>(thrown)) {
        log.Warn((isLegacyTimeout ? "Legacy migration device-auth timed out: " : "Initialization timed out: ") +
                 message);
        return Failure(ConnectionFailed, SessionRecovery::DeviceAuthStillRunningFailureReason,
                       Classifier::ConnectionTimeout);
    }
    if (ErrorAs<StickyIdStoreNotReadyException>(thrown)) {
        log.Warn("Device authentication skipped this launch: " + message);
        return Failure(ConnectionFailed, message, Classifier::ConnectionTimeout);
    }
    if (const auto* exhausted = ErrorAs<AuthRetriesExhaustedException>(thrown)) {
        log.Info(fmt::format("Authentication failed: {} Last error: {}. {}", message, exhausted->ErrorCode,
                             exhausted->FailureSummary));
        // Retries that ran out on a passing network fault count as ConnectionFailed and may be
        // tried again on reconnect. Any other last error counts as a failed sign-in.
        return Failure(exhausted->IsTransientNetworkFailure ? ConnectionFailed : AuthenticationFailed, message,
                       exhausted->ErrorCode);
    }
    log.Exception(thrown, "Authentication failed");
    return Failure(AuthenticationFailed, message);
}

NakamaInitEventArgs NakamaAuthenticationHandler::Failure(NakamaInitResult result, std::string message,
                                                         std::string code) const {
    return {result,         _context.Settings.Environment, /*userId=*/{}, std::move(message), /*updateUrl=*/{},
            std::move(code)};
}

void NakamaAuthenticationHandler::SetInitFinished() {
    // The flag is set before the event is raised, so a subscriber already reads it as true, and a
    // second call raises nothing while it stays set.
    if (!std::exchange(_isInitFinished, true)) {
        Events.OnInitFinished.Raise();
    }
}

bool NakamaAuthenticationHandler::ObserveOffline() {
    const bool isOffline = _context.IsOffline();
    // Sticky within a run: if the first look finds the device offline and the second finds it
    // online, this returns false but the flag stays true, and a ConnectionFailed can still be
    // retried.
    _observedDisconnectedDuringInit |= isOffline;
    return isOffline;
}

// Three cases: arm a retry, drop the waiting one, or leave it alone. Cancelled and
// AuthenticationFailed fall in the last, so a retry armed earlier survives them.
void NakamaAuthenticationHandler::ArmReconnectRetryIfNeeded(const NakamaInitEventArgs& result) {
    const bool isConnectionFailure = result.Result == NakamaInitResult::ConnectionFailed;
    if (isConnectionFailure && _observedDisconnectedDuringInit && !IsUserAuthenticated()) {
        NakamaLogger::Auth().Info(
            "Initialization failed while offline; will retry InitializeAsync on the next Connected transition.");
        Sdk::AsyncExtensions::Forget(RetryOnReconnectAsync(_reconnectRetry.Restart()));
    } else if (isConnectionFailure || result.IsSuccess() || result.Result == NakamaInitResult::UpdateRequired) {
        _reconnectRetry.Cancel();
    }
}

Task<> NakamaAuthenticationHandler::RetryOnReconnectAsync(CancellationToken token) {
    co_await Wait::While([this] { return _context.IsOffline(); }, token);
    // Things may have changed during the wait: someone may have signed in, begun another start-up
    // or suppressed automatic sign-in. The token covers only the wait, not the start-up begun
    // here.
    if (!IsUserAuthenticated() && !IsInitializing() && !NakamaAutoAuthSuppress::IsSuppressed()) {
        NakamaLogger::Auth().Info("Connectivity restored; retrying InitializeAsync.");
        co_await InitializeAsync();
    }
}

} // namespace Corvel::Backend
