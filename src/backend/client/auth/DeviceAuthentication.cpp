/*
 * Signs this device in: StartAsync lets one attempt run at a time, and RunAttemptAsync takes it
 * through its stages. The attempt waits for a readable sticky id and for the update answer, then
 * tries the stored tokens, then a refresh, and last a sign-in loop with back-off. The session it
 * finds goes through the legacy migration before the handler announces it. Sign-ins share one
 * DeviceAuthCalls, which has to be drained before another one starts. Cancel ends the attempt
 * through its token, which is checked again before a found session is taken.
 */
#include "backend/client/auth/DeviceAuthentication.h"

#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/auth/AuthHelpers.h"
#include "backend/client/auth/JwtTokenExpiry.h"
#include "backend/client/auth/NakamaAuthenticationHandler.h"
#include "backend/client/auth/SessionRecovery.h"
#include "backend/identity/migration/LegacyAccountMigration.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "engine/runtime/Time.h"
#include "sdk/core/async/BackOff.h"

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace Corvel::Backend {
namespace {

using Classifier = AuthNetworkFailureClassifier;

constexpr int StickyIdWaitSeconds = 10;
/// A token that ends sooner than this is not worth starting with.
constexpr TimeSpan SessionRefreshSkew = TimeSpan::FromMinutes(5);

// Gives claims only for a token that outlasts SessionRefreshSkew: one that ends in four minutes
// gives nullopt, and so does one that cannot be read or has no expiry.
std::optional<JwtClaims> LastingClaims(const std::string& token) {
    const auto claims = JwtTokenExpiry::TryGetClaims(token);
    return claims && !JwtTokenExpiry::IsExpired(*claims, DateTime::UtcNow(), SessionRefreshSkew) ? claims
                                                                                                 : std::nullopt;
}

} // namespace

AuthRetriesExhaustedException::AuthRetriesExhaustedException(int maxRetries, const std::exception_ptr& lastFailure)
    : std::runtime_error(fmt::format("Device authentication retries exhausted (max retries: {}).", maxRetries)),
      IsTransientNetworkFailure(Classifier::IsLikelyTransientNetworkFailure(lastFailure)),
      ErrorCode(Classifier::NormalizeErrorCode(lastFailure)),
      FailureSummary(Classifier::Summarize(lastFailure)) {}

// The migration signs in through AuthenticateForMigrationAsync, so its calls land in the same
// _calls and are drained like the others. _context has to be initialised before the two members
// that read it.
DeviceAuthentication::DeviceAuthentication(AuthContext context, NakamaAuthenticationHandler& handler)
    : _context(std::move(context)),
      _handler(handler),
      _calls(MakeRef<DeviceAuthCalls>(_context.Settings)),
      _legacyMigration(MakeRef<LegacyAccountMigration>(
          *_context.Server, _context.Settings, *_context.Identity,
          std::bind_front(&DeviceAuthentication::AuthenticateForMigrationAsync, this))) {}

Task<> DeviceAuthentication::StartAsync(CancellationToken token) {
    // Starting to sign in lifts the saved flag, so the game may sign in by itself again.
    NakamaAutoAuthSuppress::SetSuppressed(false);
    try {
        // A pending attempt drains for itself before each sign-in, so only a caller that may start
        // one waits here. A drain that times out ends the start before anything new has begun.
        if (_attempt.IsCompleted()) {
            co_await DrainAsync(token);
        }
        // Another caller may have begun during the drain.
        if (_attempt.IsPending()) {
            NakamaLogger::Auth().Debug("Device authentication already in progress, awaiting existing loop.");
            co_await _attempt.WithCancellation(token);
            co_return;
        }
        _attempt = RunAttemptAsync(_attemptSource.Restart(token));
        co_await _attempt;
    } catch (const NativeDeviceAuthDrainTimeoutException&) {
        // Start-up is marked finished although there is no session, and the caller still gets the
        // error.
        _handler->SetInitFinished();
        throw;
    } catch (const LegacyDeviceAuthenticationTimeoutException&) {
        _context.Trackers->NotifyAuthFailed(_handler->PlatformLoginType(), Classifier::ConnectionTimeout,
                                            SessionRecovery::DeviceAuthStillRunningFailureReason, 0);
        _handler->SetInitFinished();
        throw;
    }
}

void DeviceAuthentication::Cancel() {
    // Dropping the task lets StartAsync begin a new attempt and makes IsObtainingSession false at
    // once. The coroutine itself goes on until the cancelled token stops it, and a sign-in that is
    // still running stays in _calls for the next drain.
    _attempt = {};
    _attemptSource.Cancel();
}

Task<> DeviceAuthentication::RunAttemptAsync(CancellationToken token) {
    _hasSession = false;
    co_await EnsureStickyIdReadyAsync(token);
    co_await AwaitUpdateAnswerAsync(token);
    const Session stored = _context.Sessions->ReadStoredTokens();
    // One leftover token is enough to make this a later launch, although restoring needs both.
    const bool isFirstLaunch = Strings::IsBlank(stored.Token) && Strings::IsBlank(stored.RefreshToken);
    _legacyMigration->NoteLaunch(!isFirstLaunch);
    const double start = Clock::Monotonic();
    _context.Trackers->NotifyAuthStarted(_handler->PlatformLoginType(), isFirstLaunch);

    std::optional<Session> session = co_await TryRestoreStoredSessionAsync(stored, token);
    bool recovered = session.has_value();
    if (!session) {
        const bool withLegacyId = _legacyMigration->IsPending();
        session = co_await RunAuthenticationLoopAsync(ChooseSignIn(withLegacyId), token);
        // A new sign-in counts as recovered only if it used the legacy id on a device that had a
        // token. Stored tokens that were refused while the migration is pending give true; no
        // stored tokens give false.
        recovered = withLegacyId && !isFirstLaunch;
    }
    // Covers the restore, the tries and the waits between them, but not the earlier waits for the
    // sticky id and the update answer.
    _durationMs = static_cast<int>((Clock::Monotonic() - start) * 1000);
    // An answer that was already on its way must not undo a logout.
    token.ThrowIfCancelled();
    // Has to precede FinishAsync, since this is what turns IsObtainingSession false while the
    // attempt itself is still pending.
    _hasSession = true;
    co_await FinishAsync(*session, recovered, token);
}

Task<> DeviceAuthentication::EnsureStickyIdReadyAsync(CancellationToken token) {
    if (!_context.Settings.UseStickyId || _context.Identity->IsStickyIdReady()) {
        co_return;
    }
    NakamaLogger::Auth().Warn(fmt::format(
        "Sticky id store not readable yet; waiting up to {} s before device authentication.", StickyIdWaitSeconds));
    // True means that the wait was cancelled, either by its own limit or by the caller.
    // ThrowIfCancelled takes out the caller's case, so what follows deals with the time-out alone.
    if (co_await _context.Identity->GetStickyIdAsync(StickyIdWaitSeconds, token).SuppressCancellation()) {
        token.ThrowIfCancelled();
        NakamaLogger::Auth().Error(
            fmt::format("Sticky id store still not readable after {} s; device authentication aborted for this launch. "
                        "No id is minted while the store cannot be read.",
                        StickyIdWaitSeconds));
        throw StickyIdStoreNotReadyException(
            "Sticky id store not readable; device authentication aborted. Retry on the next launch.");
    }
}

Task<> DeviceAuthentication::AwaitUpdateAnswerAsync(CancellationToken token) {
    const NakamaSettingsAsset& settings = _context.Settings;
    // This count is separate from the sign-in loop's, so retries spent on the update question do
    // not shorten the later ones.
    const auto backOff = std::make_shared<Sdk::BackOff>(settings.MaxAuthRetries, settings.AuthRetryBaseDelayMs,
                                                        settings.AuthRetryMaxDelayMs);
    while (true) {
        const Task<> asked = _handler->RequireUpdateAnswerAsync(token);
        // Ended waits without throwing, so the failure can be looked at outside a catch block,
        // where co_await is not allowed. The sign-in loop does the same.
        co_await BackendWaits::Ended(asked);
        const std::exception_ptr failure = asked.Failure();
        if (!failure || !Classifier::IsLikelyTransientNetworkFailure(failure)) {
            // A forced update or a cancellation ends the attempt.
            co_return asked.Result();
        }
        token.ThrowIfCancelled();
        _handler->Events.OnAuthenticationFailed.Raise(Log::Describe(failure));
        _handler->SetInitFinished();
        co_await BackOffOrGiveUpAsync(backOff, failure, token);
    }
}

Task<std::optional<Session>> DeviceAuthentication::TryRestoreStoredSessionAsync(Session stored,
                                                                                CancellationToken token) {
    if (stored.Token.empty() || stored.RefreshToken.empty()) {
        co_return std::nullopt;
    }
    // The stored session is used without asking the server when both tokens outlast the skew and
    // the access token names a user. If the access token has four minutes left, or names nobody,
    // the refresh below decides instead, even where the refresh token itself looks expired here.
    if (const auto claims = LastingClaims(stored.Token);
        claims && !claims->UserId.empty() && LastingClaims(stored.RefreshToken)) {
        stored.UserId = claims->UserId;
        NakamaLogger::Auth().Info("Restored stored session for user: " + stored.UserId);
        co_return stored;
    }
    try {
        const Session refreshed = co_await _context.RefreshAsync(stored.RefreshToken, token);
        NakamaLogger::Auth().Info("Session refreshed for user: " + refreshed.UserId);
        co_return refreshed;
    } catch (const std::exception&) {
        // A cancellation is thrown on from here and ends the attempt; any other failure ends in
        // nullopt, which leads to a new sign-in.
        NoteFailedRefresh(std::current_exception());
    }
    co_return std::nullopt;
}

void DeviceAuthentication::NoteFailedRefresh(const std::exception_ptr& thrown) {
    if (GrpcCallCancellation::IsCancellation(thrown)) {
        std::rethrow_exception(thrown);
    }
    if (HasStatus(thrown, RpcStatus::Unauthenticated)) {
        NakamaLogger::Auth().Warn(
            fmt::format("Stored refresh token was rejected ({}); falling back to device authentication.",
                        ErrorAs<RpcError>(thrown)->Detail()));
        // Only an Unauthenticated answer shows that the server has refused the token. After a
        // network failure or another error the tokens are left in the store.
        _context.Sessions->ClearStoredTokens();
    } else if (Classifier::IsLikelyTransientNetworkFailure(thrown)) {
        NakamaLogger::Auth().Warn("Failed to restore session (transient network failure): " +
                                  Classifier::Summarize(thrown));
    } else {
        NakamaLogger::Auth().Exception(thrown, "Failed to restore session");
    }
}

DeviceAuthentication::Authenticate DeviceAuthentication::ChooseSignIn(bool withLegacyId) const {
    if (withLegacyId) {
        NakamaLogger::Auth().Info("Legacy device id found and migration not yet recorded as complete — authenticating "
                                  "with the legacy device id.");
        return [this](CancellationToken token) {
            return _legacyMigration->AuthenticateAsync(_context.GetApiClient(), token);
        };
    }
    const Ref<INakamaAuthenticator> authenticator = _handler->GetPlatformAuthenticator();
    // Thrown while the sign-in is being chosen, before the loop starts, so a missing authenticator
    // is not retried.
    if (!authenticator) {
        throw std::logic_error(fmt::format("Authenticator for {} is not available (the device id store may not be "
                                           "readable, or a required platform/settings dependency is missing).",
                                           Enum::Name(_handler->PlatformLoginType())));
    }
    // The client is fetched inside the lambda, so each retry asks the context for it again, while
    // the authenticator stays the one chosen here.
    return [this, authenticator](CancellationToken token) {
        return authenticator->AuthenticateAsyncWithDeviceId(_context.GetApiClient(), token);
    };
}

Task<Session> DeviceAuthentication::RunAuthenticationLoopAsync(Authenticate authenticate, CancellationToken token) {
    const NakamaSettingsAsset& settings = _context.Settings;
    const auto backOff = std::make_shared<Sdk::BackOff>(settings.MaxAuthRetries, settings.AuthRetryBaseDelayMs,
                                                        settings.AuthRetryMaxDelayMs);
    while (true) {
        const Task<Session> attempt = TryOnceAsync(authenticate, backOff->RetryCount(), token);
        co_await BackendWaits::Ended(attempt);
        const std::exception_ptr failure = attempt.Failure();
        // Success, a cancellation and a drain time-out leave the loop, and Result gives the
        // session or throws the failure on. Other failures are retried, a refusal by the server
        // included, until the back-off runs out.
        if (!failure || GrpcCallCancellation::IsCancellation(failure) ||
            ErrorAs<NativeDeviceAuthDrainTimeoutException>(failure)) {
            co_return attempt.Result();
        }
        // A failure that arrives after a cancellation is neither reported nor retried.
        token.ThrowIfCancelled();
        _context.Trackers->NotifyAuthFailed(_handler->PlatformLoginType(), Classifier::NormalizeErrorCode(failure),
                                            Log::Describe(failure), backOff->RetryCount());
        _handler->Events.OnAuthenticationFailed.Raise(Log::Describe(failure));
        // The game goes on without a session while the retries run.
        _handler->SetInitFinished();
        co_await BackOffOrGiveUpAsync(backOff, failure, token);
    }
}

Task<Session> DeviceAuthentication::TryOnceAsync(Authenticate authenticate, int retryCount, CancellationToken token) {
    try {
        // The last round's call may have outlived its time-out, so each try drains first.
        co_await DrainAsync(token);
    } catch (const NativeDeviceAuthDrainTimeoutException&) {
        // Reported here because the loop passes this error on without telling the trackers.
        _context.Trackers->NotifyAuthFailed(_handler->PlatformLoginType(), Classifier::ConnectionTimeout,
                                            "A previous device authentication is still finishing.", retryCount);
        throw;
    }
    co_return co_await _calls->RunAsync(authenticate, token);
}

Task<> DeviceAuthentication::BackOffOrGiveUpAsync(std::shared_ptr<Sdk::BackOff> backOff, std::exception_ptr failure,
                                                  CancellationToken token) {
    const auto delay = backOff->TryDelay(token);
    // No delay means that the retries are used up. GiveUp throws, so delay has a value from here
    // on.
    if (!delay) {
        GiveUp(*backOff, failure);
    }
    const int cycleMs = _context.Settings.AuthRetryMaxDelayMs;
    const DateTime cycleDeadline = ConnectivityAwaiter::StartCycleDeadlineUtc(cycleMs);
    const char* kind = Classifier::IsLikelyTransientNetworkFailure(failure) ? "transient" : "non-transient";
    NakamaLogger::Auth().Warn(fmt::format("Auth attempt {} failed ({}, {}): {}", backOff->RetryCount(),
                                          Classifier::NormalizeErrorCode(failure), kind,
                                          Classifier::Summarize(failure)));
    NakamaLogger::Auth().Info(fmt::format("Retrying auth (backoff retry {}/{}) after {}ms back-off",
                                          backOff->RetryCount(), backOff->MaxRetries(), delay->Milliseconds));
    co_await delay->Elapsed;

    // One limit covers the back-off and the wait for a connection together. With a limit of 30000
    // ms and a back-off that took 4000, about 26000 remain for the connection; with nothing left,
    // the next try starts even while offline.
    if (const int budget = ConnectivityAwaiter::RemainingMs(cycleDeadline); _handler->ObserveOffline() && budget > 0) {
        NakamaLogger::Auth().Info(
            fmt::format("Auth retry waiting on connectivity ({}); up to {}ms remaining in cycle budget (cap {}ms).",
                        _context.ConnectivityName(), budget, cycleMs));
        co_await ConnectivityAwaiter::WaitForConnectedAsync(_context.Connectivity, budget, token);
    }
}

void DeviceAuthentication::GiveUp(const Sdk::BackOff& backOff, const std::exception_ptr& failure) const {
    const AuthRetriesExhaustedException exhausted(backOff.MaxRetries(), failure);
    if (backOff.RetryCount() > 0) {
        NakamaLogger::Auth().Warn(
            fmt::format("Maximum auth retry attempts ({}) reached, giving up", backOff.MaxRetries()));
    }
    // RetryCount leaves out the first try: three retries make four attempts, and a limit of zero
    // gives one attempt and skips the warning above.
    const std::string failed =
        fmt::format("Device authentication failed after {} attempt(s)", backOff.RetryCount() + 1);
    if (exhausted.IsTransientNetworkFailure) {
        NakamaLogger::Auth().Warn(fmt::format("{} (transient network failure): {}", failed, exhausted.FailureSummary));
    } else {
        NakamaLogger::Auth().Exception(failure, fmt::format("{} (max retries: {})", failed, backOff.MaxRetries()));
    }
    // Listeners hear twice of the last failure: the calling loop has raised it with the error's
    // own text, and this one says that no more tries follow.
    _handler->Events.OnAuthenticationFailed.Raise(exhausted.what());
    throw exhausted;
}

Task<Session> DeviceAuthentication::AuthenticateWithDeviceAsync(Ref<INakamaAuthenticator> authenticator,
                                                                CancellationToken token) {
    // Tracked like the attempt's own sign-ins, so a later drain waits for this one too.
    return _calls->RunAsync(
        std::bind_front(&INakamaAuthenticator::AuthenticateAsyncWithDeviceId, authenticator, _context.GetApiClient()),
        std::move(token));
}

Task<> DeviceAuthentication::FinishAsync(Session session, bool recovered, CancellationToken token) {
    // Read before MigrateAsync installs a session, which changes UserId. With nobody signed in,
    // the new session's own user is taken: if A signs in and the migration leaves B, that still
    // counts as a change from A to B.
    const std::string previousUserId =
        _context.Sessions->UserId().empty() ? session.UserId : _context.Sessions->UserId();
    const auto attemptBefore = _legacyMigration->LastAttempt();
    const SessionPtr provisional = co_await MigrateAsync(session, token);
    co_await _legacyMigration->EnsureLegacyStickyIdUnlinkedAsync(token);
    // A provisional session is already installed, and recovery may have replaced it since, so it
    // is confirmed and not installed again. Without one, the session is installed now.
    if (provisional) {
        co_await _handler->ConfirmProvisionalSession(provisional, recovered, previousUserId);
    } else {
        co_await _handler->ProcessAuthenticationResult(session, recovered, previousUserId);
    }
    // An attempt left from an earlier run compares equal and is not raised again.
    if (const auto attempt = _legacyMigration->LastAttempt(); attempt && attempt != attemptBefore) {
        _handler->Events.OnLegacyMigrationAttempted.Raise(*attempt);
    }
}

Task<SessionPtr> DeviceAuthentication::MigrateAsync(Session session, CancellationToken token) {
    if (!_legacyMigration->IsPending()) {
        // If only the unlink is left to do, the session is installed early so that FinishAsync can
        // make that call with it. Otherwise nullptr leaves the install to
        // ProcessAuthenticationResult.
        co_return _legacyMigration->IsLegacyStickyIdUnlinkPending() ? _handler->ReplaceSession(session) : nullptr;
    }
    SessionPtr provisional = _handler->ReplaceSession(session);
    LegacyMigrationDecision decision;
    try {
        decision = co_await _legacyMigration->ResolveAsync(session, token);
    } catch (const LegacyDeviceAuthenticationTimeoutException&) {
        // Clears only what was installed here; a session that took its place during the wait
        // stays.
        if (_context.Sessions->Current() == provisional) {
            _context.Sessions->Clear();
        }
        throw;
    }
    // A logout during ResolveAsync must not be undone by installing the surviving session.
    token.ThrowIfCancelled();
    if (decision.SurvivingSession) {
        provisional = _handler->ReplaceSession(*decision.SurvivingSession);
    }
    // Comes after the swap, so the migration is finished under the session that survives.
    if (decision.ShouldFinish) {
        co_await _legacyMigration->FinishAsync(token);
    }
    co_return provisional;
}

Task<Session> DeviceAuthentication::AuthenticateForMigrationAsync(Authenticate authenticate, CancellationToken token) {
    try {
        co_return co_await _calls->RunAsync(authenticate, token);
    } catch (const TimeoutError&) {
        // Gives the time-out a type of its own, which MigrateAsync catches to remove the
        // provisional session and StartAsync to report that a sign-in is still running. Other
        // failures pass unchanged.
        std::throw_with_nested(LegacyDeviceAuthenticationTimeoutException());
    }
}

} // namespace Corvel::Backend
