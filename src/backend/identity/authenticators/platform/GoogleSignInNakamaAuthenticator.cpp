/*
 * Signs in and links with a Google token that may be an ID token or a server auth code.
 * ConfiguredFormFirst turns the setting into an ordered pair of TokenCalls; both operations try
 * the first entry, then the second if IsWrongTokenMode puts the refusal down to the form. The same
 * credential string goes out both times, and what changes is the server call that carries it.
 */
#include "backend/identity/authenticators/platform/GoogleSignInNakamaAuthenticator.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/identity/IdentitySettingsAsset.h"
#include "backend/identity/authenticators/LinkRefusal.h"
#include "engine/data/Enum.h"

#include <fmt/format.h>

#include <utility>

namespace Corvel::Backend {

namespace {

/// The calls that take a token in one of its forms.
struct TokenCalls {
    // Member pointers let one code path serve both forms. The two in an entry must belong to the
    // same form, or sign-in and link would send the token differently under one setting.
    Task<Session> (GrpcNakamaApiClient::*SignIn)(std::string, CancellationToken);
    Task<> (GrpcAccountClient::*Link)(std::string, CancellationToken);
    std::string_view LinkName;
};

constexpr TokenCalls AsIdToken{&GrpcNakamaApiClient::AuthenticateGoogleAsync, &GrpcAccountClient::LinkGoogleAsync,
                               "LinkGoogleAsync"};
constexpr TokenCalls AsAuthCode{&GrpcNakamaApiClient::AuthenticateGoogleWithCodeAsync,
                                &GrpcAccountClient::LinkGoogleWithCodeAsync, "LinkGoogleWithCodeAsync"};

GoogleSignInTokenMode TokenMode() {
    return IdentitySettingsAsset::Load().GoogleSignInTokenMode;
}

// A setting other than IdToken starts with the auth code. With IdToken set, a link calls
// LinkGoogleAsync and then, if need be, LinkGoogleWithCodeAsync.
std::pair<TokenCalls, TokenCalls> ConfiguredFormFirst() {
    return TokenMode() == GoogleSignInTokenMode::IdToken ? std::pair(AsIdToken, AsAuthCode)
                                                         : std::pair(AsAuthCode, AsIdToken);
}

} // namespace

GoogleSignInNakamaAuthenticator::GoogleSignInNakamaAuthenticator(const NakamaSettingsAsset& settings,
                                                                 IdentityService& identityService)
    : PlatformAuthenticatorBase({.AuthenticatorId = "GoogleSignIn",
                                 .Provider = AuthProviderType::GoogleSignIn,
                                 .ServiceName = "Google Sign-In",
                                 .TokenName = "Google Sign-In",
                                 .FetchFailure = "Failed to get Google Sign-In auth info:"},
                                settings, identityService) {}

Task<Session> GoogleSignInNakamaAuthenticator::SignInAsync(Ref<GrpcNakamaApiClient> client, std::string credential,
                                                           CancellationToken token) {
    NakamaLogger::Auth().InfoTag(
        Tag(), fmt::format("Authenticating with Google Sign-In token (mode={})", Enum::Name(TokenMode())));
    const auto [primary, fallback] = ConfiguredFormFirst();
    try {
        // The outer parentheses are required because a function call binds tighter than `.*`. The
        // credential is copied, as the fallback may need it again.
        co_return co_await (*client.*primary.SignIn)(credential, token);
    } catch (const RpcError& refusal) {
        // An InvalidArgument goes on to the other form, while a PermissionDenied is rethrown at
        // once.
        if (!IsWrongTokenMode(std::current_exception())) {
            throw;
        }
        NakamaLogger::Auth().WarnTag(
            Tag(),
            fmt::format("Primary Google auth RPC failed ({}); trying alternate token mode.", refusal.StatusName()));
    }
    // Outside the handler, where `co_await` is allowed. Nothing here catches a second refusal, so
    // it reaches the caller as thrown.
    co_return co_await (*client.*fallback.SignIn)(credential, token);
}

Task<LinkResult> GoogleSignInNakamaAuthenticator::LinkCredentialAsync(Ref<GrpcAccountClient> accountClient,
                                                                      std::string credential, CancellationToken token) {
    const auto [primary, fallback] = ConfiguredFormFirst();
    try {
        co_await (*accountClient.*primary.Link)(credential, token);
        co_return LinkResult::Success;
    } catch (const RpcError& refusal) {
        if (!IsWrongTokenMode(std::current_exception())) {
            throw;
        }
        NakamaLogger::Auth().WarnTag(Tag(), fmt::format("{} failed ({}). Trying {} fallback.", primary.LinkName,
                                                        refusal.StatusName(), fallback.LinkName));
    }
    try {
        co_await (*accountClient.*fallback.Link)(credential, token);
        co_return LinkResult::Success;
    } catch (const RpcError& refusal) {
        // Refusals that map to a link result go up to SettleLinkAsync in the base class.
        // Exceptions other than RpcError skip this handler and go up too, so Fail below stands for
        // an unmapped refusal of the second form.
        if (LinkResultOf(std::current_exception())) {
            throw;
        }
        NakamaLogger::Auth().ErrorTag(
            Tag(), fmt::format("{} fallback failed: {}:{}", fallback.LinkName, refusal.StatusName(), refusal.what()));
    }
    co_return LinkResult::Fail;
}

// A missing token is logged as information, not as an error, since the base class goes on to fetch
// one.
void GoogleSignInNakamaAuthenticator::LogMissingLinkToken() const {
    NakamaLogger::Auth().InfoTag(Tag(), "Token absent in authenticator info; fetching from Identity.");
}

} // namespace Corvel::Backend
