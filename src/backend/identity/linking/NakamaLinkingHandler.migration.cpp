/*
 * Moves the Google link of an account from one login type to another by unlinking and linking
 * again. MigrateGoogleProviderAsync lets one migration through at a time, the internal step
 * reconciles with the server and decides whether a move is needed, and MoveLinkAsync carries it
 * out. The order in MoveLinkAsync matters: credentials first, then unlink, then relink, then the
 * cache. Between unlink and relink the account has no Google identity, so a failure there must
 * also be written to the cache.
 */
#include "backend/identity/linking/NakamaLinkingHandler.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/auth/AuthHelpers.h"
#include "backend/client/transport/NakamaServer.h"
#include "backend/identity/IdentityCalls.h"
#include "backend/identity/linking/LinkedProviders.h"
#include "backend/identity/linking/LinkingLog.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"

#include <fmt/format.h>

namespace Corvel::Backend {

namespace {

using LinkedProviders::NameOf;

constexpr AuthIdentityGroup PlatformGroup = AuthIdentityGroup::Google;

// When several login types of the group are recorded, the first in enum order wins. The caller has
// already ruled out the target, so the answer is a different login type.
std::optional<NakamaLoginType> LinkedPlatformLoginType(const LinkedProvidersSnapshot& snapshot) {
    for (const NakamaLoginType loginType : LinkedProviders::ProvidersInGroup(PlatformGroup)) {
        if (snapshot.IsLinked(loginType)) {
            return loginType;
        }
    }
    return std::nullopt;
}

} // namespace

Task<bool> NakamaLinkingHandler::ShouldSkipAutoGoogleMigrationAsync(NakamaLoginType target, CancellationToken token) {
    const auto cache = co_await LoadCacheAsync(token);
    const LinkedProvidersSnapshot snapshot = LinkedProviders::BuildSnapshot(*cache);
    // Skips when the target is already recorded, or when the server was last seen without a Google
    // link and the cache holds none either. A fresh cache has the flag false and no groups, which
    // gives false: nothing is known yet, so the migration has to ask the server.
    co_return snapshot.IsLinked(target) || (cache->GoogleReconcileCompleted && !snapshot.IsGroupLinked(PlatformGroup));
}

Task<GoogleMigrationResult> NakamaLinkingHandler::MigrateGoogleProviderAsync(NakamaLoginType target,
                                                                             CancellationToken token,
                                                                             GoogleMigrationTrigger trigger) {
    if (NakamaAuthProviderMapping::ToIdentityGroup(target) != PlatformGroup) {
        LinkingLog::Warn(
            fmt::format("MigrateGoogleProviderAsync called with non-Google provider {}; ignoring.", NameOf(target)));
        co_return GoogleMigrationResult::NotNeeded(target, target);
    }
    try {
        // The permit is held until the inner migration has finished. A second caller then
        // reconciles afresh and, after a successful move to the same target, gets NotNeeded
        // instead of unlinking again.
        const auto permit = co_await _migrationGate.Acquire(token);
        co_return co_await MigrateGoogleProviderInternalAsync(target, token, trigger);
    } catch (...) {
        // A cancellation is expected and goes unlogged, but the caller still receives Failed. The
        // source login type is left empty because it is not known at this level.
        if (const std::exception_ptr thrown = std::current_exception(); !GrpcCallCancellation::IsCancellation(thrown)) {
            LinkingLog::Error("Google provider migration failed unexpectedly: " + Log::Describe(thrown));
        }
    }
    co_return GoogleMigrationResult::Failed({}, target);
}

Task<GoogleMigrationResult> NakamaLinkingHandler::MigrateGoogleProviderInternalAsync(NakamaLoginType target,
                                                                                     CancellationToken token,
                                                                                     GoogleMigrationTrigger trigger) {
    // Everything below is decided on this snapshot. If the server could not be reached, it is
    // built from the cache as it stood.
    const LinkedProvidersSnapshot snapshot = co_await ReconcileCoreAsync(token);
    if (!snapshot.IsGroupLinked(PlatformGroup)) {
        co_return GoogleMigrationResult::NotNeeded({}, target);
    }
    if (snapshot.IsLinked(target)) {
        co_return GoogleMigrationResult::NotNeeded(target, target);
    }
    const auto from = LinkedPlatformLoginType(snapshot);
    // Reconcile can learn from the server that the group is linked, but not through which login
    // type. With none recorded there is nothing to compare the target with, so it is recorded as
    // the current one. This comes before the deferral below because it needs no token and no
    // player.
    if (!from) {
        LinkingLog::Info(fmt::format(
            "Google is linked with no recorded provider; adopting {} locally without re-linking.", NameOf(target)));
        co_await RecordLinkedProviderAsync(target, token);
        co_return GoogleMigrationResult::NotNeeded({}, target);
    }
    // Only an automatic run is held back, and only for this target; an explicit call goes on to
    // the move.
    if (trigger == GoogleMigrationTrigger::Automatic && target == NakamaLoginType::GoogleSignIn) {
        LinkingLog::Info(fmt::format("Deferring Google Sign-In migration from {} to explicit "
                                     "MigrateGoogleProviderAsync() — Sign-In token fetch may require user interaction.",
                                     NameOf(*from)));
        co_return GoogleMigrationResult::Deferred(*from, target);
    }
    co_return co_await MoveLinkAsync(*from, target, token);
}

Task<GoogleMigrationResult> NakamaLinkingHandler::MoveLinkAsync(NakamaLoginType from, NakamaLoginType target,
                                                                CancellationToken token) {
    const auto failed = GoogleMigrationResult::Failed(from, target);
    const auto authenticator = GetAuthenticator(target);
    if (!authenticator) {
        LinkingLog::Error(
            fmt::format("Cannot migrate Google link: authenticator for {} not available.", NameOf(target)));
        co_return failed;
    }
    LinkingLog::Warn(fmt::format(
        "Migrating Google link from {0} to {1} (unlink + relink); the backend google_id will follow the {1} account.",
        NameOf(from), NameOf(target)));

    // The token comes first, so that a player who backs out of the platform's dialog keeps the link.
    const std::string userId = _server->UserId();
    // No change has been made yet, so leaving here keeps both the server's link and the cache as
    // they were.
    const LinkInfoFetchResult fetched = co_await GetLinkInfoAsync(target, token);
    if (fetched.EarlyResult) {
        LinkingLog::Warn(fmt::format("Could not acquire {} token for migration ({}); keeping the existing Google link.",
                                     NameOf(target), Enum::Name(*fetched.EarlyResult)));
        co_return failed;
    }
    // A false answer ends the migration with the cache untouched. An exception passes through to
    // MigrateGoogleProviderAsync, which reports it as Failed.
    if (!co_await authenticator->UnlinkAsync(IdentityCalls::GetAccountClient(*_server), {}, token)) {
        LinkingLog::Error("Migration aborted: failed to unlink the existing Google identity.");
        co_return failed;
    }
    if (!co_await RelinkAsync(authenticator, fetched.Info, token)) {
        // A change of user also cancels the link, and the cache is then the next user's.
        if (_server->UserId() == userId) {
            // The old link is gone and the new one was not made, so the group, its login types and
            // the last Google id leave the cache. There is no attempt to restore the old link.
            co_await RemoveLinkedGroupAsync(from);
        }
        co_return failed;
    }
    const bool accountChanged = co_await FinalizeMigrationCacheAsync(target, token);
    LinkingLog::Info(fmt::format("Migrated Google link from {} to {} (accountChanged={}).", NameOf(from),
                                 NameOf(target), Strings::FromBool(accountChanged)));
    co_return GoogleMigrationResult::Migrated(from, target, accountChanged);
}

// Calls the authenticator directly instead of going through LinkWithAsync, so a migration raises
// no OnAccountLinked and leaves _lastLinkInfo alone. Cancellations and standard exceptions become
// false, because the caller must still get to correct the cache after the unlink.
Task<bool> NakamaLinkingHandler::RelinkAsync(Ref<INakamaAuthenticator> authenticator, NakamaAuthenticatorInfo info,
                                             CancellationToken token) {
    std::string failure;
    try {
        const LinkResult result =
            co_await authenticator->LinkAsync(IdentityCalls::GetAccountClient(*_server), info, token);
        // Any other result counts as failure, AnotherAccountAlreadyExists included; no merge is
        // offered here.
        if (result == LinkResult::Success) {
            co_return true;
        }
        // Each text is a fragment that completes the log line below, which is why it ends in "The"
        // or "the" before "Google identity".
        failure = fmt::format("failed ({}) after unlink. The", Enum::Name(result));
    } catch (const OperationCancelled&) {
        failure = "cancelled after unlink; the";
    } catch (const std::exception& error) {
        failure = fmt::format("threw after unlink: {}. The", error.what());
    }
    LinkingLog::Error(fmt::format(
        "Migration re-link {} Google identity is temporarily unlinked (device session unaffected).", failure));
    co_return false;
}

Task<bool> NakamaLinkingHandler::FinalizeMigrationCacheAsync(NakamaLoginType target, CancellationToken token) {
    const auto cache = co_await LoadCacheAsync(token);
    // Removal has to come first: it erases the login types of the whole group, so in the reverse
    // order it would take out the target just added. The flag goes to true here and back to false
    // with the add. LastGoogleId is left alone, since the comparison below needs the old value.
    LinkedProviders::RemoveGroupFromCache(*cache, PlatformGroup);
    LinkedProviders::AddToCache(*cache, target, PlatformGroup);
    bool accountChanged = false;
    try {
        const Account account = co_await IdentityCalls::GetAccountClient(*_server)->GetAccountAsync(token);
        // With "A" remembered and "B" now on the account, this gives true. If the account cannot
        // be fetched, the answer stays false and "A" stays remembered, so a later reconcile makes
        // the comparison.
        accountChanged = LinkedProviders::UpdateGoogleIdTracking(*cache, account).AccountChanged;
    } catch (const std::exception& error) {
        LinkingLog::Warn(fmt::format("Could not refresh google_id after migration: {}", error.what()));
    }
    // Flushed without checking for a change, and also after a failed fetch, so that the new login
    // type is stored either way.
    co_await FlushCacheAsync(cache, "Failed to persist migrated provider cache", token);
    co_return accountChanged;
}

} // namespace Corvel::Backend
