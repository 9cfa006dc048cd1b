/*
 * Obtains a session for the account behind the pending link conflict while the current session
 * stays in place, then uses it to describe that account or hands it to the merge. Both entry
 * points first try to refresh the session cached in _preview and sign in through the platform when
 * that yields nothing. The cache is tied to a fingerprint of the conflict, so a session found for
 * one identity is not reused for another. A preview fills the cache, and a later merge can draw on
 * it.
 */
#include "backend/identity/merge/IncomingAccount.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/auth/NakamaAuthenticationHandler.h"
#include "backend/identity/IdentityCalls.h"
#include "backend/identity/account/AccountSides.h"
#include "backend/identity/linking/LinkedProviders.h"
#include "backend/identity/merge/MergeLog.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Corvel::Backend {

namespace {

/// Empty for credentials that name nobody.
std::string BuildLinkFingerprint(const LinkInfoPtr& info) {
    if (!info || (info->UserId.empty() && info->Email.empty())) {
        return {};
    }
    // The token is left out, so a new token for the same identity gives the same fingerprint. A
    // login type with the value 2, user id abc and no email gives "2|abc|".
    return fmt::format("{}|{}|{}", static_cast<int>(info->LoginType), info->UserId, info->Email);
}

// Other failures, such as an unreachable server, say nothing about the session and do not count.
bool IsAuthFailure(const std::exception_ptr& thrown) {
    return HasStatus(thrown, RpcStatus::PermissionDenied) || HasStatus(thrown, RpcStatus::Unauthenticated);
}

} // namespace

// Two anonymous conflicts would have equal, empty fingerprints, so as soon as one side is empty
// the pointers are compared instead: the same object counts as unchanged, two separate ones as
// changed. For "2|abc|" against "2|xyz|" the text alone decides.
bool HasLinkConflictChanged(const LinkInfoPtr& before, const LinkInfoPtr& now) {
    const std::string first = BuildLinkFingerprint(before);
    const std::string second = BuildLinkFingerprint(now);
    return first.empty() || second.empty() ? before != now : first != second;
}

IncomingAccount::IncomingAccount(NakamaAuthenticationHandler& authHandler, NakamaLinkingHandler& linkingHandler)
    : _authHandler(authHandler), _linkingHandler(linkingHandler) {}

IncomingAccount::~IncomingAccount() = default;

Task<AccountConflictIncomingPreview> IncomingAccount::PreviewAsync(CancellationToken token) {
    // Taken before the first await, because LastLinkInfo can be replaced while the refresh runs.
    const std::string fingerprint = BuildLinkFingerprint(_linkingHandler->LastLinkInfo());
    if (const auto refreshed = co_await TryRefreshPreviewSessionAsync(token)) {
        // Stored again because the refresh may have brought new tokens, and the next refresh has
        // to start from those.
        _preview = {*refreshed, fingerprint};
        if (const auto preview =
                co_await BuildIncomingPreviewAsync(*refreshed, /*invalidateOnAuthFailure=*/true, token)) {
            co_return *preview;
        }
        // The server refused the refreshed session, so it is dropped and the platform sign-in
        // below takes over.
        ClearPreviewMergeSession();
    }
    // The pending conflict may have been replaced meanwhile, and a session is cached under the one that it came from.
    const std::string signedInAs = BuildLinkFingerprint(_linkingHandler->LastLinkInfo());
    const Session session = co_await AuthenticateWithPlatformForMergeAsync(token);
    if (!session.IsUsable()) {
        throw std::logic_error("Merge preview re-authentication failed: no usable platform session. See logs for the "
                               "platform token refresh failure.");
    }
    // An empty fingerprint equals that of any other anonymous conflict, so a session cached under
    // it could be reused for the wrong account.
    if (signedInAs.empty()) {
        MergeLog::Warn(
            "Incoming preview not cached: LastLinkInfo has empty UserId and Email (degenerate fingerprint).");
    } else {
        _preview = {session, signedInAs};
        MergeLog::Info(
            fmt::format("Incoming account preview cached (userId: {}). Ambient session unchanged.", session.UserId));
    }
    // With the flag off, the call either yields a value or throws, so the optional is filled here.
    co_return *co_await BuildIncomingPreviewAsync(session, /*invalidateOnAuthFailure=*/false, token);
}

Task<Session> IncomingAccount::ResolveMergeSessionAsync(CancellationToken token) {
    // Read first, since a failed refresh clears the cache and the fallback could no longer be told
    // from a merge without a preview.
    const bool hadPreview = _preview.has_value();
    if (const auto refreshed = co_await TryRefreshPreviewSessionAsync(token)) {
        MergeLog::Info(fmt::format("Reusing Incoming preview session for merge after Nakama refresh (userId: {}).",
                                   refreshed->UserId));
        co_return *refreshed;
    }
    if (hadPreview) {
        MergeLog::Info("Preview session refresh unavailable or failed; falling back to platform re-auth for merge.");
    }
    co_return co_await AuthenticateWithPlatformForMergeAsync(token);
}

Task<std::optional<Session>> IncomingAccount::TryRefreshPreviewSessionAsync(CancellationToken token) {
    std::optional<Session> refreshed;
    if (_preview && _preview->LinkFingerprint == BuildLinkFingerprint(_linkingHandler->LastLinkInfo())) {
        refreshed = co_await TryRefreshAsync(_preview->Session, token);
    }
    if (!refreshed) {
        ClearPreviewMergeSession();
    }
    co_return refreshed;
}

// Takes the session by value, so clearing _preview during the await does not pull it away. A
// failed refresh gives nothing instead of an exception, which lets the callers go on to a platform
// sign-in.
Task<std::optional<Session>> IncomingAccount::TryRefreshAsync(Session cached, CancellationToken token) {
    // Without a refresh token the session is handed back unchecked; if it has expired, that shows
    // only when the server refuses it.
    if (cached.RefreshToken.empty()) {
        co_return cached;
    }
    try {
        Session refreshed =
            co_await _authHandler->Context().GetApiClient()->SessionRefreshAsync(cached.RefreshToken, token);
        // Keeps the old refresh token when the reply has none; otherwise the next call would take
        // the early return above and never refresh again.
        if (refreshed.RefreshToken.empty()) {
            refreshed.RefreshToken = cached.RefreshToken;
        }
        if (refreshed.IsUsable()) {
            co_return refreshed;
        }
        MergeLog::Warn("SessionRefreshAsync returned an unusable session for Incoming preview; will fall back to "
                       "platform re-auth.");
    } catch (const std::exception& error) {
        // A cancelled refresh must not fall through to a new platform sign-in.
        IdentityCalls::PassOnCancellation(std::current_exception());
        MergeLog::Warn(fmt::format(
            "SessionRefreshAsync failed for Incoming preview ({}); will fall back to platform re-auth.", error.what()));
    }
    co_return std::nullopt;
}

// The returned session may be unusable, so PreviewAsync and CarryOutAsync test it before relying
// on it.
Task<Session> IncomingAccount::AuthenticateWithPlatformForMergeAsync(CancellationToken token) {
    const LinkInfoPtr info = _linkingHandler->LastLinkInfo();
    if (!info) {
        MergeLog::Error("Cannot authenticate for merge: LastLinkInfo is null (no pending link conflict).");
        throw std::logic_error("Cannot authenticate for merge: no pending link conflict (LastLinkInfo is null).");
    }
    const std::string loginType = LinkedProviders::NameOf(info->LoginType);
    // A usable session from the link attempt itself makes another sign-in unnecessary.
    if (info->ProvenSession && info->ProvenSession->IsUsable()) {
        MergeLog::Info(fmt::format("Merge re-auth with the session that the link proved ({}).", loginType));
        co_return *info->ProvenSession;
    }
    MergeLog::Info(info->Token.empty()
                       ? fmt::format("Token refresh required for merge re-auth ({}); authenticator will "
                                     "fetch a fresh token from Identity.",
                                     loginType)
                       : fmt::format("Merge re-auth with existing {} token.", loginType));
    try {
        const Session session = co_await _authHandler->AuthenticateWithPlatformAsyncFromAuthInfo(*info, token);
        MergeLog::Info(fmt::format("Merge re-auth platform authentication completed for {} (session: {}).", loginType,
                                   session.IsUsable() ? "obtained" : "null"));
        co_return session;
    } catch (...) {
        if (GrpcCallCancellation::IsCancellation(std::current_exception())) {
            MergeLog::Warn(fmt::format("Merge re-auth cancelled for {}.", loginType));
            throw OperationCancelled();
        }
        NakamaLogger::Accounts().Exception(
            std::current_exception(),
            fmt::format("Merge re-auth failed for {} (token refresh or platform authentication error).", loginType));
        throw;
    }
}

Task<std::optional<AccountConflictIncomingPreview>>
IncomingAccount::BuildIncomingPreviewAsync(Session session, bool invalidateOnAuthFailure, CancellationToken token) {
    Account account;
    try {
        const auto accounts = IdentityCalls::GetAccountClient(*_authHandler->Context().Server);
        // The incoming token is passed explicitly, so the request is not made with the current
        // account's session.
        account = co_await accounts->GetAccountAsync(token, session.Token);
    } catch (const std::exception& error) {
        IdentityCalls::PassOnCancellation(std::current_exception());
        // Only a refreshed session is given up here. One that has just come from the platform
        // sign-in is previewed without metadata instead, as signing in once more would bring
        // nothing new.
        if (invalidateOnAuthFailure && IsAuthFailure(std::current_exception())) {
            MergeLog::Warn(
                fmt::format("Incoming preview metadata fetch failed with auth error (invalidating preview session): {}",
                            error.what()));
            co_return std::nullopt;
        }
        MergeLog::Warn(fmt::format("Incoming preview metadata fetch failed (continuing with UserId/Token only): {}",
                                   error.what()));
    }
    const AccountSide side = MakeAccountSide(session.UserId, account, /*isCurrentSession=*/false);
    co_return AccountConflictIncomingPreview{session.UserId, session.Token, side.DisplayName, side.CreatedAt};
}

} // namespace Corvel::Backend
