/*
 * Runs sign-in, link and unlink for the Google login types, and asks IdentityService for a token
 * when the caller brings none. Derived classes supply the Profile and the server calls:
 * AuthenticateAsync ends in SignInAsync, LinkAsync in LinkCredentialAsync. The two paths treat a
 * failed fetch differently: sign-in has to return a Session and therefore throws, whereas linking
 * can answer Cancel or Fail.
 */
#include "backend/identity/authenticators/platform/PlatformAuthenticatorBase.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/auth/AuthHelpers.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/client/transport/RpcError.h"
#include "backend/identity/IdentityService.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Corvel::Backend {

// `_profile` copies string views, not text, so the characters must outlive the authenticator, as
// string literals do. The id becomes a string of its own for the base class.
PlatformAuthenticatorBase::PlatformAuthenticatorBase(const Profile& profile, const NakamaSettingsAsset& settings,
                                                     IdentityService& identityService)
    : DeviceBoundAuthenticator(std::string(profile.AuthenticatorId), settings, identityService), _profile(profile) {}

Task<Session> PlatformAuthenticatorBase::AuthenticateAsync(Ref<GrpcNakamaApiClient> client,
                                                           NakamaAuthenticatorInfo info, CancellationToken token) {
    if (info.Token.empty()) {
        info.Token = co_await FetchMergeTokenAsync(token);
    }
    co_return co_await SignInAsync(client, info.Token, token);
}

Task<std::string> PlatformAuthenticatorBase::FetchMergeTokenAsync(CancellationToken token) {
    const Sdk::LogCategory& log = NakamaLogger::Auth();
    const std::string_view name = _profile.TokenName;
    log.InfoTag(Tag(), fmt::format("{} token missing for merge re-auth; fetching a fresh token from Identity.", name));
    const UserAuthInfoResult fetched = co_await Identity().GetUserAuthInfoAsync(_profile.Provider, token);
    if (!fetched.Success) {
        log.ErrorTag(Tag(), fmt::format("Failed to refresh {} token for merge re-auth: {}", name, fetched.Error));
        throw std::logic_error("Failed to refresh platform token for merge: " + fetched.Error);
    }
    // A successful fetch may still carry no token, so an empty one is stopped here before it goes
    // to the server.
    if (fetched.UserAuthInfo.Token.empty()) {
        log.ErrorTag(Tag(), fmt::format("Identity returned an empty {} token for merge re-auth.", name));
        throw std::logic_error("Identity returned an empty platform token for merge.");
    }
    log.InfoTag(Tag(), fmt::format("Fetched a fresh {} token from Identity for merge re-auth (userId: {}).", name,
                                   fetched.UserAuthInfo.UserId));
    co_return fetched.UserAuthInfo.Token;
}

// Not a coroutine itself: it picks one of two and returns its task. LinkWithAsync takes the token
// by value, so its copy outlives `info`.
Task<LinkResult> PlatformAuthenticatorBase::LinkAsync(Ref<GrpcAccountClient> accountClient,
                                                      NakamaAuthenticatorInfo info, CancellationToken token) {
    return info.Token.empty() ? FetchAndLinkAsync(accountClient, token)
                              : LinkWithAsync(accountClient, info.Token, token);
}

Task<LinkResult> PlatformAuthenticatorBase::FetchAndLinkAsync(Ref<GrpcAccountClient> accountClient,
                                                              CancellationToken token) {
    LogMissingLinkToken();
    // The task is kept in a variable so that it can be awaited without throwing on cancellation
    // and its result read afterwards.
    const Task<UserAuthInfoResult> fetch = Identity().GetUserAuthInfoAsync(_profile.Provider, token);
    if (co_await fetch.SuppressCancellation()) {
        co_return LinkResult::Cancel;
    }
    const UserAuthInfoResult fetched = fetch.Result();
    if (!fetched.Success) {
        // A player who backs out can also show up as a failed fetch; telling that apart by the
        // error text gives Cancel and keeps it out of the error log.
        if (NakamaAuthProviderMapping::IsUserCancelled(fetched.Error)) {
            co_return LinkResult::Cancel;
        }
        NakamaLogger::Auth().ErrorTag(Tag(), fmt::format("{} {}", _profile.FetchFailure, fetched.Error));
        co_return LinkResult::Fail;
    }
    if (fetched.UserAuthInfo.Token.empty()) {
        NakamaLogger::Auth().ErrorTag(
            Tag(), fmt::format("{} token is still empty after identity fetch.", _profile.ServiceName));
        co_return LinkResult::Fail;
    }
    co_return co_await LinkWithAsync(accountClient, fetched.UserAuthInfo.Token, token);
}

Task<LinkResult> PlatformAuthenticatorBase::LinkWithAsync(Ref<GrpcAccountClient> accountClient, std::string credential,
                                                          CancellationToken token) {
    try {
        // Awaited within the try, or a failure would surface in the caller and go unlogged here.
        co_return co_await SettleLinkAsync(LinkCredentialAsync(accountClient, credential, token));
    } catch (const std::exception&) {
        const std::exception_ptr thrown = std::current_exception();
        NakamaLogger::Auth().ErrorTag(
            Tag(), fmt::format("Failed to link {}: {}", _profile.ServiceName, Log::Describe(thrown)));
        throw;
    }
}

Task<bool> PlatformAuthenticatorBase::UnlinkAsync(Ref<GrpcAccountClient> accountClient, NakamaAuthenticatorInfo,
                                                  CancellationToken token) {
    const Sdk::LogCategory& log = NakamaLogger::Auth();
    log.InfoTag(Tag(), fmt::format("Unlinking {}...", _profile.ServiceName));
    try {
        co_await accountClient->UnlinkGoogleAsync(token);
    } catch (...) {
        log.ErrorTag(Tag(), fmt::format("Failed to unlink {}: {}", _profile.ServiceName,
                                        Log::Describe(std::current_exception())));
        co_return false;
    }
    // Left until the server call has succeeded; after a failure the flag keeps its value.
    InvalidateLinkedCache();
    log.InfoTag(Tag(), fmt::format("{} unlinked.", _profile.ServiceName));
    co_return true;
}

// Either status suggests trying the other form. InvalidArgument gives true, and a link goes on to
// its second call; AlreadyExists gives false, and the refusal is rethrown.
bool PlatformAuthenticatorBase::IsWrongTokenMode(const std::exception_ptr& thrown) {
    return HasStatus(thrown, RpcStatus::InvalidArgument) || HasStatus(thrown, RpcStatus::Unauthenticated);
}

} // namespace Corvel::Backend
