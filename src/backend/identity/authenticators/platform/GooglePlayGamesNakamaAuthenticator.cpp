/*
 * Signs in and links with a Google credential that goes out first as a server auth code. Sign-in
 * makes that one call, whereas linking falls back to LinkGoogleAsync with the same credential when
 * the server refuses its form. The base class fetches a credential when the caller has none, and
 * passes link failures thrown here through SettleLinkAsync.
 */
#include "backend/identity/authenticators/platform/GooglePlayGamesNakamaAuthenticator.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/identity/authenticators/LinkRefusal.h"

#include <fmt/format.h>

namespace Corvel::Backend {

namespace {

std::string DescribeFailedFallback(const std::exception_ptr& thrown) {
    // An RpcError has a status name to report; other exceptions have just their description.
    if (const auto* refusal = ErrorAs<RpcError>(thrown)) {
        return fmt::format("Fallback LinkGoogleAsync also failed (RpcException): {}:{}.", refusal->StatusName(),
                           refusal->what());
    }
    return "Fallback LinkGoogleAsync failed: " + Log::Describe(thrown);
}

} // namespace

GooglePlayGamesNakamaAuthenticator::GooglePlayGamesNakamaAuthenticator(const NakamaSettingsAsset& settings,
                                                                       IdentityService& identityService)
    : PlatformAuthenticatorBase({.AuthenticatorId = "GooglePlayGames",
                                 .Provider = AuthProviderType::Google,
                                 .ServiceName = "Google Play Games",
                                 .TokenName = "Google",
                                 .FetchFailure = "Failed to get user and token auth info."},
                                settings, identityService) {}

Task<Session> GooglePlayGamesNakamaAuthenticator::SignInAsync(Ref<GrpcNakamaApiClient> client, std::string credential,
                                                              CancellationToken token) {
    NakamaLogger::Auth().InfoTag(Tag(), "Authenticating with Google platform token.");
    return client->AuthenticateGoogleWithCodeAsync(std::move(credential), std::move(token));
}

Task<LinkResult> GooglePlayGamesNakamaAuthenticator::LinkCredentialAsync(Ref<GrpcAccountClient> accountClient,
                                                                         std::string credential,
                                                                         CancellationToken token) {
    try {
        // Copied, not moved, because the fallback below sends the same credential again.
        co_await accountClient->LinkGoogleWithCodeAsync(credential, token);
        co_return LinkResult::Success;
    } catch (const RpcError& refusal) {
        // A refusal with another status does not point to the token's form, so no second call is
        // made for it.
        if (!IsWrongTokenMode(std::current_exception())) {
            throw;
        }
        NakamaLogger::Auth().WarnTag(
            Tag(),
            fmt::format("LinkGoogleWithCodeAsync failed ({}); trying LinkGoogleAsync fallback.", refusal.StatusName()));
    }
    // The second call stands outside the handler because `co_await` is not allowed in a catch
    // block.
    try {
        co_await accountClient->LinkGoogleAsync(credential, token);
        co_return LinkResult::Success;
    } catch (const std::exception&) {
        // A failure that LinkResultOf can map is rethrown for SettleLinkAsync in the base class;
        // the rest is logged and ends as Fail.
        if (LinkResultOf(std::current_exception())) {
            throw;
        }
        NakamaLogger::Auth().ErrorTag(Tag(), DescribeFailedFallback(std::current_exception()));
    }
    co_return LinkResult::Fail;
}

// Called when a link starts without a token; the base class tries to fetch one right after.
void GooglePlayGamesNakamaAuthenticator::LogMissingLinkToken() const {
    NakamaLogger::Auth().ErrorTag(Tag(), "Server token is null or empty. Try to auth first.");
}

} // namespace Corvel::Backend
