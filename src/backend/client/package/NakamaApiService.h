#pragma once

#include "backend/client/package/NakamaApiEvents.h"
#include "backend/client/records/Account.h"
#include "backend/client/records/LinkResults.h"

#include <string>

namespace Corvel::Backend {

class NakamaAccountMergeHandler;
class NakamaAuthenticationHandler;
class NakamaLinkOrMergeCoordinator;
class NakamaLinkingHandler;
struct SessionRecoveryDiagnostics;

/// The public face of the backend client: signing in, watching the session, linking identities and logging out. Find it
/// with `Sdk::QuorvinTallixServices`. Like the whole client, it is for the main thread.
class NakamaApiService final : public Object {
public:
    explicit NakamaApiService(Ref<NakamaAuthenticationHandler> authHandler);
    ~NakamaApiService() override;

    NakamaApiEvents& Events() const;
    bool IsInitFinished() const;
    bool IsUserAuthenticated() const;
    // Empty without a session.
    std::string UserId() const;
    std::string AuthToken() const;
    NakamaLoginType PlatformLoginType() const;
    /// The server has asked for a newer version: no sign-in goes through until the game is updated.
    bool IsUpdateRequired() const;

    /// Connects and signs the device in. A failure is its outcome, and is not thrown.
    Task<NakamaInitEventArgs> InitializeAsync(CancellationToken token = {});
    /// Restores, refreshes or renews the session on a channel that is already open.
    Task<> StartAuthentificationForDevice(CancellationToken token = {});
    /// Replaces the session with a fresh one; null when that fails.
    Task<SessionPtr> EnsureFreshSessionAsync(CancellationToken token = {});
    void SaveSessionInfo(Session session);
    /// How the latest recovery and the latest replay went, for a debug view.
    const SessionRecoveryDiagnostics& RecoveryDiagnostics() const;

    /// Unlinks this device from the account and ends the session, whatever the server says. Callers share one logout.
    Task<> LogoutAsync(CancellationToken token = {}, bool suppressAutoAuthUntilExplicitLogin = false,
                       bool resetDeviceIdentity = false);
    /// Whether the latest logout took this device off the account, so that its id signs in to another from then on.
    bool HasLogoutUnlinkedDevice() const { return _hasLogoutUnlinkedDevice; }
    /// Even if the account has no other way in.
    Task<UnlinkDeviceResult> ForceUnlinkDeviceAsync(CancellationToken token = {});
    Task<UnlinkDeviceResult> ForceUnlinkDeviceAsync(std::string deviceId, CancellationToken token = {});

    /// Links the identity to this account. If it is another account's, the resolver (by default the registered one)
    /// chooses which of the two survives their merge.
    Task<LinkOrMergeResult> LinkOrMergePlatformAccountAsync(Ref<IAccountConflictResolver> resolver = {},
                                                            CancellationToken token = {});
    Task<LinkOrMergeResult> LinkOrMergeEmailAccountAsync(std::string email, std::string password,
                                                         Ref<IAccountConflictResolver> resolver = {},
                                                         CancellationToken token = {});

private:
    Task<> RunLogoutAsync(Task<> predecessor, CancellationToken token);
    Task<> InvokePreLogoutAsync(CancellationToken token);
    Task<> RunPreLogoutSubscribersAsync(CancellationToken token);
    Task<> UnlinkForLogoutAsync();
    /// Revokes the current session's tokens on the server, so that a copy of them is good for nothing.
    Task<> EndServerSessionAsync();
    void ResetSessionScopedState();
    void OnAuthenticationCompleted(const std::string& userId, bool recovered);
    Task<> TryAutoMigrateGoogleProviderAsync(std::string userId, CancellationToken token);

    Ref<NakamaAuthenticationHandler> _authHandler;
    Ref<NakamaLinkingHandler> _linkingHandler;
    Ref<NakamaAccountMergeHandler> _mergeHandler;
    Ref<NakamaLinkOrMergeCoordinator> _linkOrMerge;

    Task<> _activeLogout;
    bool _activeLogoutResetsDeviceIdentity = false;
    bool _isActiveLogoutPastIdentityStep = false;
    bool _hasLogoutUnlinkedDevice = false;

    std::string _lastAuthenticatedUserId;
    /// The user whose platform link has been looked at in this session.
    std::string _migrationSettledUserId;
    CancellationSource _migration;
};

} // namespace Corvel::Backend
