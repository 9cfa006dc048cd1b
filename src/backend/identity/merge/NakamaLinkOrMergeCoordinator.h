#pragma once

#include "backend/client/records/AccountConflict.h"
#include "backend/client/records/LinkResults.h"
#include "backend/identity/linking/NakamaLinkingHandler.h"

#include <functional>
#include <string>

namespace Corvel::Backend {

class NakamaAccountMergeHandler;
struct NakamaSettingsAsset;

/// Links an identity and, when it is another account's, lets the game's resolver choose which of the two to keep.
class NakamaLinkOrMergeCoordinator final : public Object {
public:
    NakamaLinkOrMergeCoordinator(NakamaServer& server, const NakamaSettingsAsset& settings,
                                 NakamaLinkingHandler& linkingHandler, NakamaAccountMergeHandler& mergeHandler);
    ~NakamaLinkOrMergeCoordinator() override;

    // Without a resolver, these use the registered one.
    Task<LinkOrMergeResult> LinkOrMergePlatformAccountAsync(Ref<IAccountConflictResolver> resolver,
                                                            CancellationToken token);
    Task<LinkOrMergeResult> LinkOrMergeEmailAccountAsync(std::string email, std::string password,
                                                         Ref<IAccountConflictResolver> resolver,
                                                         CancellationToken token);

private:
    using LinkCall = std::function<Task<LinkResult>(CancellationToken)>;

    Task<LinkOrMergeResult> LinkOrMergeAsync(LinkCall linkCall, NakamaLoginType provider,
                                             Ref<IAccountConflictResolver> resolver, CancellationToken token);
    Task<LinkOrMergeResult> ResolveConflictAsync(NakamaLoginType provider, Ref<IAccountConflictResolver> resolver,
                                                 LinkInfoPtr conflictLinkInfo, CancellationToken token);
    Task<AccountSide> BuildCurrentSideAsync(std::string userId, CancellationToken token);

    Ref<NakamaServer> _server;
    const NakamaSettingsAsset& _settings;
    Ref<NakamaLinkingHandler> _linkingHandler;
    Ref<NakamaAccountMergeHandler> _mergeHandler;
};

} // namespace Corvel::Backend
