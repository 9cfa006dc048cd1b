#pragma once

#include "backend/client/package/BackendEvent.h"
#include "backend/client/records/LinkResults.h"
#include "backend/identity/authenticators/INakamaAuthenticator.h"
#include "engine/async/AsyncSemaphore.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Corvel::Backend {

class LinkedAuthProvidersCache;
class NakamaAuthProviderManager;
class NakamaServer;
class NakamaTrackerRegistry;

/// The credentials of one link attempt. Comparing two tells whether it is still the very same attempt.
using LinkInfoPtr = std::shared_ptr<const NakamaAuthenticatorInfo>;

/// Links identities to the account, remembers on this device which are linked, and moves the platform's link from one
/// of its login types to the other. No failure leaves it: each is logged and becomes a result.
class NakamaLinkingHandler final : public Object {
public:
    /// Answers nothing while the device has no id.
    using ProviderManagerSource = std::function<Ref<NakamaAuthProviderManager>()>;

    NakamaLinkingHandler(NakamaServer& server, ProviderManagerSource getProviderManager,
                         NakamaTrackerRegistry& trackerRegistry);
    ~NakamaLinkingHandler() override;

    GuardedEvent<LinkResult> OnAccountLinked{"OnAccountLinked"};

    /// Asks the platform for the credentials.
    Task<LinkResult> LinkAccountAsync(NakamaLoginType loginType, CancellationToken token = {});
    Task<LinkResult> LinkPlatformAccountAsync(CancellationToken token = {});
    Task<LinkResult> LinkEmailAccountAsync(std::string email, std::string password, CancellationToken token = {});

    /// The pending conflict: the credentials that turned out to be another account's. They live in memory only.
    const LinkInfoPtr& LastLinkInfo() const { return _lastLinkInfo; }
    void ClearLastLinkInfo() { _lastLinkInfo.reset(); }
    /// Why the last link attempt failed, when a call failed it; null otherwise.
    const std::exception_ptr& LastLinkFailure() const { return _lastLinkFailure; }
    void ResetSessionState();

    Task<> RecordLinkedProviderAsync(NakamaLoginType loginType, CancellationToken token);

    /// Unlinks the platform's identity and links it again through `target`. One runs at a time.
    Task<GoogleMigrationResult> MigrateGoogleProviderAsync(NakamaLoginType target, CancellationToken token,
                                                           GoogleMigrationTrigger trigger);
    /// From the cache alone.
    Task<bool> ShouldSkipAutoGoogleMigrationAsync(NakamaLoginType target, CancellationToken token);

private:
    struct LinkInfoFetchResult {
        NakamaAuthenticatorInfo Info;
        /// Ends the attempt before any call.
        std::optional<LinkResult> EarlyResult;
    };

    Ref<INakamaAuthenticator> GetAuthenticator(NakamaLoginType loginType) const;
    Task<LinkInfoFetchResult> GetLinkInfoAsync(NakamaLoginType loginType, CancellationToken token);
    Task<LinkResult> LinkWithAsync(Ref<INakamaAuthenticator> authenticator, NakamaAuthenticatorInfo info,
                                   CancellationToken token);
    Task<LinkResult> CompleteLinkAsync(NakamaLoginType loginType, LinkResult result, CancellationToken token);

    Task<Ref<LinkedAuthProvidersCache>> LoadCacheAsync(CancellationToken token);
    Task<> FlushCacheAsync(Ref<LinkedAuthProvidersCache> cache, std::string failureText, CancellationToken token);
    Task<> AddToCacheAsync(NakamaLoginType loginType, AuthIdentityGroup group, CancellationToken token);
    Task<> RemoveLinkedGroupAsync(NakamaLoginType loginType);
    Task<LinkedProvidersSnapshot> ReconcileCoreAsync(CancellationToken token);
    void SeedAuthenticatorLinked(NakamaLoginType loginType) const;

    Task<GoogleMigrationResult> MigrateGoogleProviderInternalAsync(NakamaLoginType target, CancellationToken token,
                                                                   GoogleMigrationTrigger trigger);
    Task<GoogleMigrationResult> MoveLinkAsync(NakamaLoginType from, NakamaLoginType target, CancellationToken token);
    Task<bool> RelinkAsync(Ref<INakamaAuthenticator> authenticator, NakamaAuthenticatorInfo info,
                           CancellationToken token);
    /// Answers whether the link now leads to another platform account.
    Task<bool> FinalizeMigrationCacheAsync(NakamaLoginType target, CancellationToken token);

    Ref<NakamaServer> _server;
    ProviderManagerSource _getProviderManager;
    Ref<NakamaTrackerRegistry> _trackerRegistry;
    LinkInfoPtr _lastLinkInfo;
    std::exception_ptr _lastLinkFailure;
    /// As last loaded, for when there is no storage or it fails.
    Ref<LinkedAuthProvidersCache> _providersCache;
    AsyncSemaphore _migrationGate;
};

} // namespace Corvel::Backend
