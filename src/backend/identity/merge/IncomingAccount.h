#pragma once

#include "backend/client/records/AccountConflict.h"
#include "backend/client/records/Session.h"
#include "backend/identity/linking/NakamaLinkingHandler.h"

#include <optional>
#include <string>

namespace Corvel::Backend {

class NakamaAuthenticationHandler;

/// Whether two link attempts are about different identities.
bool HasLinkConflictChanged(const LinkInfoPtr& before, const LinkInfoPtr& now);

/// Reaches the account that owns the identity of the pending conflict, without leaving the current one. The session of
/// a preview is kept for the merge, so that the player is not asked to sign in twice.
class IncomingAccount final : public Object {
public:
    IncomingAccount(NakamaAuthenticationHandler& authHandler, NakamaLinkingHandler& linkingHandler);
    ~IncomingAccount() override;

    Task<AccountConflictIncomingPreview> PreviewAsync(CancellationToken token);
    Task<Session> ResolveMergeSessionAsync(CancellationToken token);
    void ClearPreviewMergeSession() { _preview.reset(); }

private:
    struct CachedPreview {
        Backend::Session Session;
        std::string LinkFingerprint;
    };

    /// Nothing, and the cache is cleared, unless it belongs to the pending conflict and can be refreshed.
    Task<std::optional<Session>> TryRefreshPreviewSessionAsync(CancellationToken token);
    Task<std::optional<Session>> TryRefreshAsync(Session cached, CancellationToken token);
    Task<Session> AuthenticateWithPlatformForMergeAsync(CancellationToken token);
    /// Nothing only when `invalidateOnAuthFailure` is set and the server refuses the session.
    Task<std::optional<AccountConflictIncomingPreview>>
    BuildIncomingPreviewAsync(Session session, bool invalidateOnAuthFailure, CancellationToken token);

    Ref<NakamaAuthenticationHandler> _authHandler;
    Ref<NakamaLinkingHandler> _linkingHandler;
    std::optional<CachedPreview> _preview;
};

} // namespace Corvel::Backend
