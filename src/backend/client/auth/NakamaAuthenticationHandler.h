#pragma once

#include "backend/client/auth/AuthContext.h"
#include "backend/identity/authenticators/INakamaAuthenticator.h"
#include "sdk/core/connectivity/IConnectivityService.h"

#include <exception>
#include <string>
#include <vector>

namespace Corvel::Backend {

class DeviceAuthentication;
class NakamaAuthProviderManager;
class PostAuthenticationAnnouncer;
class SessionRecovery;
class UpdateChecker;

/// Owns the backend session: the start-up that produces it, the ways of installing one, and the logout.
class NakamaAuthenticationHandler final : public Object {
public:
    NakamaAuthenticationHandler(AuthContext context, std::vector<Ref<INakamaAuthenticator>> customAuthenticators);

    NakamaApiEvents Events;
    /// Another user has taken the place of one who was signed in.
    GuardedEvent<> UserChanged{"UserChanged"};

    const AuthContext& Context() const { return _context; }
    const Ref<DeviceAuthentication>& Device() const { return _device; }
    const Ref<SessionRecovery>& Recovery() const { return _recovery; }

    bool IsInitFinished() const { return _isInitFinished; }
    bool IsInitializing() const { return _initializeTask.IsPending(); }
    bool IsUserAuthenticated() const { return !_context.Sessions->AuthToken().empty(); }
    std::string UserId() const { return _context.Sessions->UserId(); }
    NakamaLoginType PlatformLoginType() const;

    /// Opens the channel, checks for an update and signs the device in. Callers share one run, and a failure of the
    /// network or the sign-in is its outcome. After a success it answers that at once.
    Task<NakamaInitEventArgs> InitializeAsync(CancellationToken token = {});
    /// Cancels what is in flight and makes the next start-up run anew. The session stays.
    void Reset();
    void Logout(bool resetDeviceIdentity);
    /// Whether the server has asked for a newer version: nothing signs in then, and nothing need try again.
    bool IsUpdateRequired() const;
    /// Before any sign-in or renewal of a session: see `UpdateChecker::RequireAnswerAsync`.
    Task<> RequireUpdateAnswerAsync(CancellationToken token);

    /// Installs a session that was obtained elsewhere, and tells only the server.
    void SaveSessionInfo(Session session);
    /// Installs a session in the middle of a flow, and tells nobody.
    SessionPtr ReplaceSession(Session session);
    /// Installs the session of a sign-in and announces it. `recovered` says that an earlier sign-in continues.
    Task<> ProcessAuthenticationResult(Session session, bool recovered, std::string previousUserIdOverride = {});
    /// The same for one that `ReplaceSession` has installed, unless something has overtaken it since.
    Task<> ConfirmProvisionalSession(SessionPtr expected, bool recovered, std::string previousUserId);
    /// Signs in with the credentials, and installs nothing.
    Task<Session> AuthenticateWithPlatformAsyncFromAuthInfo(NakamaAuthenticatorInfo info, CancellationToken token = {});

    // Empty while the device has no id.
    Ref<NakamaAuthProviderManager> ProviderManager();
    Ref<INakamaAuthenticator> GetAuthenticator(NakamaLoginType loginType);
    /// The authenticator of `PlatformLoginType`.
    Ref<INakamaAuthenticator> GetPlatformAuthenticator();

    // For the device's sign-in and the recovery.
    void SetInitFinished();
    /// Answers whether the device is offline, and remembers it for the reconnect retry.
    bool ObserveOffline();
    CancellationToken GetInitializeLifetimeToken() const { return _initializeLifetime.Token(); }
    void ForgetPreviousUser();
    Task<> AnnounceRecoveredUserAsync(std::string userId);

private:
    Task<> DriveAsync(CompletionSource<NakamaInitEventArgs> callers, CancellationToken token);
    Task<NakamaInitEventArgs> RunPipelineAsync(CancellationToken token);
    Task<> ConnectAsync(CancellationToken token);
    Task<> WarmUpAsync(CancellationToken token);
    Task<NakamaInitEventArgs> AuthenticateAsync(CancellationToken token);
    NakamaInitEventArgs OutcomeOfConnectFailure(const std::exception_ptr& thrown, bool wasCancelled) const;
    NakamaInitEventArgs OutcomeOfAuthFailure(const std::exception_ptr& thrown) const;
    NakamaInitEventArgs Failure(NakamaInitResult result, std::string message = {}, std::string code = {}) const;

    void ArmReconnectRetryIfNeeded(const NakamaInitEventArgs& result);
    Task<> RetryOnReconnectAsync(CancellationToken token);

    Task<> AnnounceAsync(std::string userId, bool recovered, std::string previousUserId);
    Task<> InitSessionAsync();
    std::string WhyAuthenticatorsAreUnavailable();

    AuthContext _context;
    std::vector<Ref<INakamaAuthenticator>> _customAuthenticators;
    Ref<UpdateChecker> _updateChecker;
    Ref<DeviceAuthentication> _device;
    Ref<SessionRecovery> _recovery;
    Ref<PostAuthenticationAnnouncer> _announcer;
    Ref<NakamaAuthProviderManager> _providerManager;
    bool _isProviderManagerWarningLogged = false;

    bool _isInitFinished = false;
    bool _isInitialized = false;
    bool _observedDisconnectedDuringInit = false;
    Task<NakamaInitEventArgs> _initializeTask;
    CancellationSource _initializeLifetime;
    CancellationSource _reconnectRetry;
};

} // namespace Corvel::Backend
