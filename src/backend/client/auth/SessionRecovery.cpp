/*
 * Renews a session that can no longer be used, first with the refresh token and then, if there is
 * none or it was rejected, by signing the device in again. Callers share one flight, which records
 * the state of the session at its start. After its waits the flight checks that record, so that a
 * newer session is neither overwritten nor signed out. A changed user is announced before the
 * waiters get the session, and a failure event follows their answer.
 */
#include "backend/client/auth/SessionRecovery.h"

#include "backend/client/auth/AuthHelpers.h"
#include "backend/client/auth/DeviceAuthentication.h"
#include "backend/client/auth/NakamaAuthenticationHandler.h"
#include "backend/client/auth/UpdateChecker.h"
#include "backend/identity/migration/LegacyAccountMigration.h"
#include "engine/async/Waits.h"

#include <fmt/format.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Corvel::Backend {

SessionRecovery::SessionRecovery(AuthContext context, NakamaAuthenticationHandler& handler)
    : _context(std::move(context)), _handler(handler) {}

Task<SessionPtr> SessionRecovery::EnsureFreshSessionAsync(CancellationToken token) {
    token.ThrowIfCancelled();
    Task<SessionPtr> shared = _flightTask;
    // A flight that is still running but has been overtaken is not joined, since it works from a
    // session that is no longer the present one.
    if (shared.IsCompleted() || IsOvertaken(_flight)) {
        const CompletionSource<SessionPtr> waiters;
        shared = waiters.GetTask();
        // Published before FlyAsync starts, so that calls made meanwhile find this flight.
        _flightTask = shared;
        _flight = {_context.Sessions->Generation(), _context.Sessions->AuthToken(),
                   NakamaAutoAuthSuppress::IsSuppressed(), ++_recoverySequence};
        _diagnostics.IsRecoveryRunning = true;
        FlyAsync(_flight, waiters).Forget();
    }
    // The caller's token ends only that caller's wait. The flight never sees it and goes on for
    // the others.
    co_return co_await shared.WithCancellation(token);
}

Task<> SessionRecovery::FlyAsync(Flight flight, CompletionSource<SessionPtr> waiters) {
    if (_isNotifyingFailure) {
        // A subscriber that tries again must not recurse into the notification.
        co_await Wait::NextFrame();
    }
    RecoveryOutcome outcome = co_await RecoverAsync(flight);
    if (outcome.UserChanged) {
        outcome = co_await AnnounceNewUserAsync(flight, outcome);
    }
    // Only the latest flight writes the diagnostics. An older one that ends late, or one that ran
    // while ClearDiagnostics was called, has another number and leaves them alone.
    if (flight.DebugSequence == _recoverySequence) {
        _diagnostics.IsRecoveryRunning = false;
        _diagnostics.LastRecoveryPath = outcome.Path;
        _diagnostics.LastRecoveryFailure = outcome.FailureReason;
    }
    waiters.TrySetResult(outcome.Session);
    if (outcome.Path == SessionRecoveryDebugPath::Failed) {
        // Restored to its former value, not to false, so that the end of a nested notification
        // does not clear the flag for the outer one.
        const bool wasNotifying = std::exchange(_isNotifyingFailure, true);
        _handler->Events.OnSessionRecoveryFailed.Raise(outcome.FailureReason);
        _isNotifyingFailure = wasNotifying;
    }
}

ReplayReport SessionRecovery::BeginReplayDebug(std::string method) {
    const std::int64_t sequence = ++_replaySequence;
    // The report may outlive this object, hence the handle that is tested before use. Only the
    // newest replay counts: if replay 5 has begun, a late report from replay 4 is dropped.
    return [recovery = Handle<SessionRecovery>(*this), sequence,
            method = std::move(method)](SessionReplayDebugResult result, const std::string& failure) {
        if (recovery && sequence == recovery->_replaySequence) {
            recovery->_diagnostics.LastReplayMethod = method;
            recovery->_diagnostics.LastReplayResult = result;
            recovery->_diagnostics.LastReplayFailure = failure;
        }
    };
}

void SessionRecovery::ClearDiagnostics() {
    _diagnostics = {};
    // Both numbers move on so that work already running cannot write into the cleared diagnostics.
    ++_recoverySequence;
    ++_replaySequence;
}

Task<RecoveryOutcome> SessionRecovery::RecoverAsync(Flight flight) {
    if (IsOvertaken(flight)) {
        co_return Superseded(flight);
    }
    const Task<> asked = _handler->RequireUpdateAnswerAsync(_handler->GetInitializeLifetimeToken());
    co_await BackendWaits::Ended(asked);
    if (const std::exception_ptr unanswered = asked.Failure()) {
        if (ErrorAs<UpdateRequiredException>(unanswered)) {
            co_return Failed(flight, UpdateRequiredFailureReason);
        }
        const std::string summary = AuthNetworkFailureClassifier::Summarize(unanswered);
        co_return Failed(flight, summary, "Session recovery waits for the update check: " + summary);
    }
    // An empty result means that the device should sign in. An outcome ends the recovery even if
    // it is a failure, so a network outage during the refresh does not lead to a new sign-in.
    if (const auto refreshed = co_await TryRefreshAsync(flight)) {
        co_return *refreshed;
    }
    try {
        // Awaited inside the try block, so that what the sign-in throws is caught here and becomes
        // an outcome; otherwise the waiters would get no answer.
        co_return co_await SignInAgainAsync(flight);
    } catch (const NativeDeviceAuthDrainTimeoutException&) {
        co_return Failed(flight, DeviceAuthStillRunningFailureReason,
                         "Session recovery device-auth drain timed out: " + Log::Describe());
    } catch (...) {
        co_return Failed(flight, Log::Describe(), "Session recovery device auth failed: " + Log::Describe());
    }
}

Task<std::optional<RecoveryOutcome>> SessionRecovery::TryRefreshAsync(Flight flight) {
    SessionStore& sessions = *_context.Sessions;
    // The token in memory goes first; the stored one is read only when memory has none.
    const std::string refreshToken =
        sessions.RefreshToken().empty() ? sessions.ReadStoredTokens().RefreshToken : sessions.RefreshToken();
    if (refreshToken.empty()) {
        co_return std::nullopt;
    }
    try {
        Session refreshed = co_await _context.RefreshAsync(refreshToken, _handler->GetInitializeLifetimeToken());
        if (!refreshed.IsUsable()) {
            throw std::runtime_error("Session refresh returned an unusable session.");
        }
        // A reply without a refresh token keeps the one just used; otherwise the installed session
        // would carry none for its next renewal.
        if (refreshed.RefreshToken.empty()) {
            refreshed.RefreshToken = refreshToken;
        }
        co_return Install(flight, refreshed, SessionRecoveryDebugPath::Refresh);
    } catch (...) {
        const std::exception_ptr thrown = std::current_exception();
        // Only a rejection by the server drops the token, and only while this flight is current:
        // after being overtaken, the drop could hit the token of a newer session.
        if (HasStatus(thrown, RpcStatus::Unauthenticated) && !IsOvertaken(flight)) {
            NakamaLogger::Auth().Warn(
                fmt::format("Session recovery refresh was rejected ({}).", ErrorAs<RpcError>(thrown)->Detail()));
            sessions.DropRefreshToken();
            co_return std::nullopt;
        }
        const bool isOutage = AuthNetworkFailureClassifier::IsLikelyTransientNetworkFailure(thrown);
        const std::string summary = isOutage ? AuthNetworkFailureClassifier::Summarize(thrown) : Log::Describe(thrown);
        co_return Failed(flight, summary, "Session recovery refresh failed: " + summary);
    }
}

// The conditions for signing in are tested twice, before and after the waits, because a logout, a
// suppression or a newer session can come in between.
Task<RecoveryOutcome> SessionRecovery::SignInAgainAsync(Flight flight) {
    const CancellationToken token = _handler->GetInitializeLifetimeToken();
    // A reference of its own keeps the device object alive across the waits, where the lambda
    // below uses it.
    const Ref<DeviceAuthentication> device = _handler->Device();
    if (const auto blocked = GetDeviceAuthBlockedOutcome(flight)) {
        co_return *blocked;
    }
    if (device->LegacyMigration()->IsPending()) {
        co_return Failed(
            flight, LegacyMigrationPendingFailureReason,
            "Session recovery will not device-auth while a legacy migration is pending; leaving it to the next boot.");
    }
    const Ref<INakamaAuthenticator> authenticator = _handler->GetPlatformAuthenticator();
    if (!authenticator) {
        co_return Failed(flight, "No platform authenticator for device-auth fallback.");
    }
    if (device->IsObtainingSession()) {
        NakamaLogger::Auth().Info("Session recovery is waiting for the in-flight device authentication.");
        co_await Wait::While([&] { return device->IsObtainingSession(); }, token);
    }
    co_await device->DrainAsync(token);
    if (const auto blocked = GetDeviceAuthBlockedOutcome(flight)) {
        co_return *blocked;
    }

    NakamaLogger::Auth().Info("Session recovery could not refresh; trying device authentication.");
    const Session session = co_await device->AuthenticateWithDeviceAsync(authenticator, token);
    if (!session.IsUsable()) {
        co_return Failed(flight, "Device authentication returned an unusable session.");
    }
    co_return Install(flight, session, SessionRecoveryDebugPath::DeviceAuthentication);
}

std::optional<RecoveryOutcome> SessionRecovery::GetDeviceAuthBlockedOutcome(const Flight& flight) const {
    // Tested first, so that a flight overtaken by a newer session hands that session over instead
    // of reporting a failure.
    if (IsOvertaken(flight)) {
        return Superseded(flight);
    }
    // Suppression at either moment is enough: lifting it during the flight does not let a flight
    // sign in that began under it.
    if (flight.WasAutoAuthSuppressed || NakamaAutoAuthSuppress::IsSuppressed()) {
        return Failed(flight, AutoAuthSuppressedFailureReason);
    }
    // The member itself accounts for one use, so a count above 1 means that someone else holds the
    // block. Two holders make it 3, and device sign-in is possible again once it is back to 1.
    // Skipped, unlike Failed, raises no failure event.
    if (_fallbackBlock.use_count() > 1) {
        NakamaLogger::Auth().Info("Session recovery skipped device authentication during logout teardown.");
        return RecoveryOutcome{SessionRecoveryDebugPath::Skipped};
    }
    return std::nullopt;
}

RecoveryOutcome SessionRecovery::Install(const Flight& flight, Session session, SessionRecoveryDebugPath path) {
    if (IsOvertaken(flight)) {
        return Superseded(flight);
    }
    // Read before Install puts the new session in its place. From "A" to "B" the previous user is
    // forgotten and the new id reported; from an empty id to "A" it is only reported; from "A" to
    // "A" neither happens.
    const std::string previousUserId = _context.Sessions->UserId();
    const bool userChanged = previousUserId != session.UserId;
    const SessionPtr installed = _context.Sessions->Install(std::move(session), /*ownsAnnouncement=*/userChanged);
    if (userChanged) {
        if (!previousUserId.empty()) {
            NakamaLogger::Auth().Info(
                fmt::format("Session recovery changed user from {} to {}, clearing installation id", previousUserId,
                            installed->UserId));
            _handler->ForgetPreviousUser();
        }
        _context.Trackers->NotifyNakamaUserIdReceived(installed->UserId, _handler->PlatformLoginType(),
                                                      /*isNewUser=*/false);
    }
    NakamaLogger::Auth().Info("Session recovered for user: " + installed->UserId);
    return {.Path = path, .Session = installed, .UserChanged = userChanged};
}

Task<RecoveryOutcome> SessionRecovery::AnnounceNewUserAsync(Flight flight, RecoveryOutcome outcome) {
    // Compares the session itself and not the user id, so a newer session of the same user also
    // counts as a change.
    const auto isStillCurrent = [&] { return _context.Sessions->Current() == outcome.Session; };
    try {
        co_await _handler->AnnounceRecoveredUserAsync(outcome.Session->UserId);
    } catch (...) {
        // If another session has taken over, the failed announcement is no longer its concern, and
        // a logout here would end that newer session.
        if (isStillCurrent()) {
            const std::string reason = "Recovered-session cleanup failed: " + Log::Describe();
            NakamaLogger::Auth().Error(reason);
            _handler->Logout(/*resetDeviceIdentity=*/false);
            co_return RecoveryOutcome{.Path = SessionRecoveryDebugPath::Failed, .FailureReason = reason};
        }
    }
    co_return isStillCurrent() ? outcome : Superseded(flight);
}

RecoveryOutcome SessionRecovery::Superseded(const Flight& flight) const {
    const std::string token = _context.Sessions->AuthToken();
    // With "a" at the start, a present token "b" gives the current session. An empty token or an
    // unchanged "a" gives none, as there is nothing newer to hand over.
    const bool isNewer = !token.empty() && token != flight.Token;
    return {SessionRecoveryDebugPath::Superseded, isNewer ? _context.Sessions->Current() : nullptr};
}

RecoveryOutcome SessionRecovery::Failed(const Flight& flight, std::string reason, const std::string& warning) const {
    // Being overtaken outranks the failure: the warning is not logged and no failure event
    // follows.
    if (IsOvertaken(flight)) {
        return Superseded(flight);
    }
    if (!warning.empty()) {
        NakamaLogger::Auth().Warn(warning);
    }
    return {.Path = SessionRecoveryDebugPath::Failed, .FailureReason = std::move(reason)};
}

} // namespace Corvel::Backend
