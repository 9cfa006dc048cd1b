#pragma once

#include "backend/client/auth/AuthContext.h"
#include "backend/client/auth/DeviceAuthCalls.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace Corvel::Sdk {
class BackOff;
}

namespace Corvel::Backend {

class INakamaAuthenticator;
class LegacyAccountMigration;
class NakamaAuthenticationHandler;

/// The device's id stayed unreadable, and no other may be made in its place.
class StickyIdStoreNotReadyException final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Every try at signing the device in has failed.
class AuthRetriesExhaustedException final : public std::runtime_error {
public:
    AuthRetriesExhaustedException(int maxRetries, const std::exception_ptr& lastFailure);

    bool IsTransientNetworkFailure;
    std::string ErrorCode;
    std::string FailureSummary;
};

/// Gets this device a session, one attempt at a time: the stored one, a refreshed one, or else a new sign-in, which it
/// retries with growing waits.
class DeviceAuthentication final : public Object {
public:
    DeviceAuthentication(AuthContext context, NakamaAuthenticationHandler& handler);

    /// Joins the attempt that is running, if one is. The token then ends only this caller's wait.
    Task<> StartAsync(CancellationToken token);
    /// Whether an attempt is still looking for a session. Announcing one does not count: those who hear of it make
    /// calls, whose recovery must not wait for them.
    bool IsObtainingSession() const { return _attempt.IsPending() && !_hasSession; }
    void Cancel();

    /// One try. Drain first.
    Task<Session> AuthenticateWithDeviceAsync(Ref<INakamaAuthenticator> authenticator, CancellationToken token);
    Task<> DrainAsync(CancellationToken token) { return _calls->DrainAsync(std::move(token)); }

    const Ref<LegacyAccountMigration>& LegacyMigration() const { return _legacyMigration; }
    /// How long the latest attempt took to get its session.
    int DurationMs() const { return _durationMs; }

private:
    using Authenticate = DeviceAuthCalls::Authenticate;

    Task<> RunAttemptAsync(CancellationToken token);
    Task<> EnsureStickyIdReadyAsync(CancellationToken token);
    /// Neither a stored session nor a new one is taken before the server has said whether this version may play: the
    /// question is asked again with the sign-in's own waits while the server cannot be reached.
    Task<> AwaitUpdateAnswerAsync(CancellationToken token);
    Task<std::optional<Session>> TryRestoreStoredSessionAsync(Session stored, CancellationToken token);
    void NoteFailedRefresh(const std::exception_ptr& thrown);
    Authenticate ChooseSignIn(bool withLegacyId) const;
    Task<Session> RunAuthenticationLoopAsync(Authenticate authenticate, CancellationToken token);
    Task<Session> TryOnceAsync(Authenticate authenticate, int retryCount, CancellationToken token);
    Task<> BackOffOrGiveUpAsync(std::shared_ptr<Sdk::BackOff> backOff, std::exception_ptr failure,
                                CancellationToken token);
    [[noreturn]] void GiveUp(const Sdk::BackOff& backOff, const std::exception_ptr& failure) const;
    Task<> FinishAsync(Session session, bool recovered, CancellationToken token);
    /// Answers the session that it installed for the migration's calls, if it did.
    Task<SessionPtr> MigrateAsync(Session session, CancellationToken token);
    Task<Session> AuthenticateForMigrationAsync(Authenticate authenticate, CancellationToken token);

    AuthContext _context;
    Handle<NakamaAuthenticationHandler> _handler;
    Ref<DeviceAuthCalls> _calls;
    Ref<LegacyAccountMigration> _legacyMigration;
    Task<> _attempt;
    CancellationSource _attemptSource;
    bool _hasSession = false;
    int _durationMs = 0;
};

} // namespace Corvel::Backend
