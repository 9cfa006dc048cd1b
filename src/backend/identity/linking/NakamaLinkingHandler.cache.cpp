/*
 * Keeps the device's record of linked identities in step with link events and with the server's
 * account. Each operation loads the cache, edits it through the LinkedProviders functions and
 * flushes it only if something changed. Storage is optional: when it is absent or throws, work
 * goes on with the copy in _providersCache, so linking does not depend on a successful write.
 */
#include "backend/identity/linking/NakamaLinkingHandler.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/auth/AuthHelpers.h"
#include "backend/client/transport/NakamaServer.h"
#include "backend/identity/IdentityCalls.h"
#include "backend/identity/linking/LinkedProviders.h"
#include "backend/identity/linking/LinkingLog.h"
#include "backend/storage/IStorageService.h"
#include "engine/data/Enum.h"
#include "sdk/core/services/QuorvinTallixServices.h"

#include <fmt/format.h>

namespace Corvel::Backend {

namespace {

using LinkedProviders::NameOf;

std::shared_ptr<IStorageService> TryGetStorage() {
    return Sdk::QuorvinTallixServices::TryGet<IStorageService>();
}

// Only warns. The other login type stays in the cache beside the new one, so a group can have
// several recorded login types afterwards.
void WarnOfOtherLoginTypes(const LinkedAuthProvidersCache& cache, NakamaLoginType loginType, AuthIdentityGroup group) {
    const LinkedProvidersSnapshot known = LinkedProviders::BuildSnapshot(cache);
    for (const NakamaLoginType other : LinkedProviders::ProvidersInGroup(group)) {
        if (other != loginType && known.IsLinked(other)) {
            LinkingLog::Warn(fmt::format("Recording {} link via {} but it was previously linked via {}; if these "
                                         "resolve to different accounts the player's identity may switch.",
                                         Enum::Name(group), NameOf(loginType), NameOf(other)));
        }
    }
}

} // namespace

Task<Ref<LinkedAuthProvidersCache>> NakamaLinkingHandler::LoadCacheAsync(CancellationToken token) {
    try {
        if (const auto storage = TryGetStorage()) {
            _providersCache = co_await storage->LoadAsync<LinkedAuthProvidersCache>(token);
        }
    } catch (const std::exception& error) {
        LinkingLog::Warn(fmt::format("Failed to load linked providers cache: {}", error.what()));
    }
    // Reached with null when nothing was loaded now or earlier. After a failed load an earlier
    // copy is kept instead of being replaced by an empty one. The result is therefore never null,
    // and it is the same object as _providersCache, so edits by callers show there before any
    // flush.
    if (!_providersCache) {
        _providersCache = MakeRef<LinkedAuthProvidersCache>();
    }
    co_return _providersCache;
}

// The cache and the text are taken by value because the coroutine may still need them after the
// caller's temporaries are gone.
Task<> NakamaLinkingHandler::FlushCacheAsync(Ref<LinkedAuthProvidersCache> cache, std::string failureText,
                                             CancellationToken token) {
    try {
        if (const auto storage = TryGetStorage()) {
            co_await storage->Flush(cache, token);
        }
    } catch (const std::exception& error) {
        LinkingLog::Warn(fmt::format("{}: {}", failureText, error.what()));
    }
}

Task<> NakamaLinkingHandler::RecordLinkedProviderAsync(NakamaLoginType loginType, CancellationToken token) {
    if (const auto group = NakamaAuthProviderMapping::ToIdentityGroup(loginType)) {
        // Cancellation is suppressed here so that giving up on the cache write does not keep the
        // authenticator from being marked as linked.
        co_await AddToCacheAsync(loginType, *group, token).SuppressCancellation();
        SeedAuthenticatorLinked(loginType);
    }
}

Task<> NakamaLinkingHandler::AddToCacheAsync(NakamaLoginType loginType, AuthIdentityGroup group,
                                             CancellationToken token) {
    const auto cache = co_await LoadCacheAsync(token);
    WarnOfOtherLoginTypes(*cache, loginType, group);
    // Recording a link that is already known changes nothing and costs no write.
    if (LinkedProviders::AddToCache(*cache, loginType, group)) {
        co_await FlushCacheAsync(cache, "Failed to record linked provider " + NameOf(loginType), token);
    }
}

void NakamaLinkingHandler::SeedAuthenticatorLinked(NakamaLoginType loginType) const {
    try {
        if (const auto authenticator = GetAuthenticator(loginType)) {
            authenticator->MarkLinked();
        }
    } catch (const std::exception& error) {
        LinkingLog::Warn(fmt::format("MarkLinked threw for {}: {}", NameOf(loginType), error.what()));
    }
}

// It takes no token: the link is gone on the server whether or not the caller still wants an answer.
Task<> NakamaLinkingHandler::RemoveLinkedGroupAsync(NakamaLoginType loginType) {
    const auto group = NakamaAuthProviderMapping::ToIdentityGroup(loginType);
    if (!group) {
        co_return;
    }
    const auto cache = co_await LoadCacheAsync({});
    bool changed = LinkedProviders::RemoveGroupFromCache(*cache, *group);
    if (group == AuthIdentityGroup::Google) {
        // The last id goes with the link. Were "A" kept, a later link to "B" would be reported by
        // UpdateGoogleIdTracking as a change of account; with no last id, "B" counts as the first
        // one seen.
        changed |= std::exchange(cache->LastGoogleId, std::nullopt).has_value();
    }
    if (changed) {
        co_await FlushCacheAsync(cache, "Failed to remove linked group for " + NameOf(loginType), {});
    }
}

Task<LinkedProvidersSnapshot> NakamaLinkingHandler::ReconcileCoreAsync(CancellationToken token) {
    const auto cache = co_await LoadCacheAsync(token);
    Account account;
    try {
        account = co_await IdentityCalls::GetAccountClient(*_server)->GetAccountAsync(token);
    } catch (const std::exception& error) {
        LinkingLog::Warn(fmt::format("Could not reconcile linked providers with server: {}", error.what()));
        // Without an answer from the server the cache stays as it was, and the caller decides on
        // what the device last knew.
        co_return LinkedProviders::BuildSnapshot(*cache);
    }
    bool changed = LinkedProviders::UpdateGoogleIdTracking(*cache, account).CacheChanged;
    changed |= LinkedProviders::Reconcile(*cache, account);
    // Reconcile leaves the flag alone when Google is linked, so it is brought in line here for
    // both cases. All three updates share one flush.
    changed |= LinkedProviders::UpdateGoogleReconcileCompletedFlag(
        *cache, NakamaAuthProviderMapping::IsGroupLinkedOnServer(AuthIdentityGroup::Google, account));
    if (changed) {
        co_await FlushCacheAsync(cache, "Failed to persist reconciled linked providers", token);
    }
    // Built after the edits, so the caller sees the reconciled state even if the flush failed.
    co_return LinkedProviders::BuildSnapshot(*cache);
}

} // namespace Corvel::Backend
