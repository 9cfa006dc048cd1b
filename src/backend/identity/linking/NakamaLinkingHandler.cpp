/*
 * Runs a link attempt from credentials to result. LinkAccountAsync gets the credentials from the
 * platform and LinkEmailAccountAsync from its arguments; both then go through LinkWithAsync, which
 * calls the server and turns exceptions into results. CompleteLinkAsync ends the attempt by
 * notifying the tracker, recording a success and raising OnAccountLinked. Credentials that turn
 * out to belong to another account stay in _lastLinkInfo for a later merge, and other outcomes
 * clear them.
 */
#include "backend/identity/linking/NakamaLinkingHandler.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/auth/AuthHelpers.h"
#include "backend/client/package/NakamaTrackerRegistry.h"
#include "backend/client/transport/NakamaServer.h"
#include "backend/identity/IdentityCalls.h"
#include "backend/identity/IdentityService.h"
#include "backend/identity/authenticators/LinkRefusal.h"
#include "backend/identity/authenticators/NakamaAuthProviderManager.h"
#include "backend/identity/authenticators/NakamaAuthenticatorBuilder.h"
#include "backend/identity/linking/LinkedProviders.h"
#include "backend/identity/linking/LinkingLog.h"
#include "sdk/core/services/QuorvinTallixServices.h"

#include <fmt/format.h>

namespace Corvel::Backend {

namespace {

using LinkedProviders::NameOf;

bool IsEmail(NakamaLoginType loginType) {
    return NakamaAuthProviderMapping::ToIdentityGroup(loginType) == AuthIdentityGroup::Email;
}

/// Most platform tokens work once, and the link has used this one.
void NormalizeForMerge(NakamaAuthenticatorInfo& info) {
    using enum NakamaLoginType;
    const bool isSingleUse =
        info.LoginType == GooglePlayGames || info.LoginType == GameCenter || info.LoginType == GoogleSignIn;
    // Other login types keep their token, since it can be used again for the merge.
    if (isSingleUse && !info.Token.empty()) {
        LinkingLog::Info(
            fmt::format("Dropping consumed {} token from LastLinkInfo; merge re-auth will fetch a fresh token.",
                        NameOf(info.LoginType)));
        info.Token.clear();
    }
}

// Sorts an exception into a result and a log level: a cancellation becomes Cancel with a warning,
// a refusal becomes Fail with a warning, and the rest become Fail with an error. Cancellation is
// tested first so that it is not counted as a failure.
LinkResult ResultOfBrokenLink(NakamaLoginType loginType, const std::exception_ptr& thrown) {
    // Gives "Email link refused" for email, and "Link refused for" followed by the login type's
    // name for the others.
    const auto line = [&](std::string_view outcome) {
        return IsEmail(loginType) ? fmt::format("Email link {}", outcome)
                                  : fmt::format("Link {} for {}", outcome, NameOf(loginType));
    };
    if (GrpcCallCancellation::IsCancellation(thrown)) {
        LinkingLog::Warn(line("cancelled") + " (LastLinkInfo cleared).");
        return LinkResult::Cancel;
    }
    // The player is told of these; they are no fault of the game's.
    if (IsPlayersRefusal(thrown)) {
        LinkingLog::Warn(line("refused") + ": " + Log::Describe(thrown));
    } else {
        LinkingLog::Error(line("failed") + ": " + Log::Describe(thrown));
    }
    return LinkResult::Fail;
}

} // namespace

NakamaLinkingHandler::NakamaLinkingHandler(NakamaServer& server, ProviderManagerSource getProviderManager,
                                           NakamaTrackerRegistry& trackerRegistry)
    : _server(server), _getProviderManager(std::move(getProviderManager)), _trackerRegistry(trackerRegistry) {}

NakamaLinkingHandler::~NakamaLinkingHandler() = default;

// Dropping the cache makes the next LoadCacheAsync start from storage, or from an empty cache if
// there is none. A link attempt still under way notices that _lastLinkInfo no longer points at it
// and leaves the field alone.
void NakamaLinkingHandler::ResetSessionState() {
    _providersCache.Reset();
    ClearLastLinkInfo();
    if (const auto manager = _getProviderManager()) {
        manager->InvalidateLinkedCaches();
    }
}

Ref<INakamaAuthenticator> NakamaLinkingHandler::GetAuthenticator(NakamaLoginType loginType) const {
    // Asked for on each call rather than kept, because the source may answer null now and a
    // manager later. Callers get null both then and when the manager has no authenticator to give.
    const auto manager = _getProviderManager();
    LinkingLog::Debug(manager ? "ProviderManager is null: False" : "ProviderManager is null: True");
    return manager ? manager->GetAuthenticator(loginType) : nullptr;
}

Task<LinkResult> NakamaLinkingHandler::LinkPlatformAccountAsync(CancellationToken token) {
    return LinkAccountAsync(NakamaAuthenticatorBuilder::GetPlatformLoginType(), std::move(token));
}

Task<LinkResult> NakamaLinkingHandler::LinkAccountAsync(NakamaLoginType loginType, CancellationToken token) {
    LinkingLog::Warn("Attempting to link account to " + NameOf(loginType));
    // Email credentials come from the player, not from a platform, so they have their own entry
    // point. This refusal and the two below return directly: no tracker is notified and
    // OnAccountLinked is not raised.
    if (IsEmail(loginType)) {
        LinkingLog::Error(NameOf(loginType) + " is not supported via LinkAccountAsync. Use LinkEmailAccountAsync or "
                                              "LinkEmailAccountWithCodeAsync.");
        co_return LinkResult::Fail;
    }
    if (loginType == NakamaLoginType::Device) {
        LinkingLog::Error("Device login cannot be linked. Exactly one of the two platform sign-in modules must be "
                          "installed.");
        co_return LinkResult::Fail;
    }
    // Looked up before the credentials are fetched, so that the player is not put through a
    // platform dialog for a link that cannot be made.
    const auto authenticator = GetAuthenticator(loginType);
    if (!authenticator) {
        LinkingLog::Error(fmt::format("Authenticator for {} not available.", NameOf(loginType)));
        co_return LinkResult::Fail;
    }
    const LinkInfoFetchResult fetched = co_await GetLinkInfoAsync(loginType, token);
    // The attempt ended before any link call. It still goes through CompleteLinkAsync so that
    // listeners hear of the cancellation or failure, and a conflict pending from an earlier
    // attempt is left in place.
    if (fetched.EarlyResult) {
        co_return co_await CompleteLinkAsync(loginType, *fetched.EarlyResult, token);
    }
    co_return co_await LinkWithAsync(authenticator, fetched.Info, token);
}

Task<LinkResult> NakamaLinkingHandler::LinkEmailAccountAsync(std::string email, std::string password,
                                                             CancellationToken token) {
    // An empty password selects sign-in by email code. The login type, and with it the
    // authenticator, follows from this choice.
    const NakamaAuthenticatorInfo info = password.empty()
                                             ? NakamaAuthenticatorInfo::ForEmailCode(std::move(email))
                                             : NakamaAuthenticatorInfo::ForEmailPassword(std::move(email), password);
    const auto authenticator = GetAuthenticator(info.LoginType);
    if (!authenticator) {
        LinkingLog::Error(fmt::format("Authenticator for {} not available.", NameOf(info.LoginType)));
        co_return LinkResult::Fail;
    }
    co_return co_await LinkWithAsync(authenticator, info, token);
}

Task<NakamaLinkingHandler::LinkInfoFetchResult> NakamaLinkingHandler::GetLinkInfoAsync(NakamaLoginType loginType,
                                                                                       CancellationToken token) {
    try {
        const auto identity = Sdk::QuorvinTallixServices::Get<IdentityService>();
        const UserAuthInfoResult result =
            co_await identity->GetUserAuthInfoAsync(NakamaAuthProviderMapping::ToAuthProviderType(loginType), token);
        if (result.Success) {
            co_return LinkInfoFetchResult{NakamaAuthenticatorInfo::FromUserAuthInfo(result.UserAuthInfo, loginType)};
        }
        // A player who backs out is reported as Cancel, which CompleteLinkAsync does not count as
        // a failed link.
        if (NakamaAuthProviderMapping::IsUserCancelled(result.Error)) {
            LinkingLog::Warn(fmt::format("User cancelled {} link: {}", NameOf(loginType), result.Error));
            co_return LinkInfoFetchResult{.EarlyResult = LinkResult::Cancel};
        }
        LinkingLog::Error(fmt::format("Failed to get {} token: {}", NameOf(loginType), result.Error));
    } catch (const OperationCancelled&) {
        co_return LinkInfoFetchResult{.EarlyResult = LinkResult::Cancel};
    } catch (const std::exception& error) {
        LinkingLog::Error(fmt::format("Failed to get {} link info: {}", NameOf(loginType), error.what()));
    }
    // Reached both when the service answers with an error and when the call throws. Info is
    // meaningful only while EarlyResult is empty.
    co_return LinkInfoFetchResult{.EarlyResult = LinkResult::Fail};
}

Task<LinkResult> NakamaLinkingHandler::LinkWithAsync(Ref<INakamaAuthenticator> authenticator,
                                                     NakamaAuthenticatorInfo info, CancellationToken token) {
    // The attempt is a shared copy of the credentials. _lastLinkInfo exposes it as const, while
    // this method can still add the proven session or drop the token through its own pointer. The
    // new pointer also replaces any earlier pending conflict.
    const auto attempt = std::make_shared<NakamaAuthenticatorInfo>(info);
    _lastLinkInfo = attempt;
    _lastLinkFailure = nullptr;
    LinkResult result = LinkResult::Fail;
    try {
        result = co_await authenticator->LinkAsync(IdentityCalls::GetAccountClient(*_server), info, token);
        // The address is another account's: its owner proves it now, while the player is at the question, and not
        // under the deadline of the merge's preview.
        if (result == LinkResult::AnotherAccountAlreadyExists && IsEmail(info.LoginType)) {
            // If this sign-in throws, for example on a wrong password, the handler below
            // overwrites AnotherAccountAlreadyExists with Fail or Cancel, so a conflict without
            // proof of ownership is not kept.
            attempt->ProvenSession =
                co_await authenticator->AuthenticateAsync(_server->GetClient<GrpcNakamaApiClient>(), info, token);
        }
    } catch (...) {
        // Kept for cancellations too. When LinkAsync itself returns Fail without throwing, the
        // field stays null.
        _lastLinkFailure = std::current_exception();
        result = ResultOfBrokenLink(info.LoginType, _lastLinkFailure);
    }
    if (result == LinkResult::AnotherAccountAlreadyExists) {
        NormalizeForMerge(*attempt);
    } else if (_lastLinkInfo == attempt) {
        ClearLastLinkInfo();
    }
    co_return co_await CompleteLinkAsync(info.LoginType, result, token);
}

Task<LinkResult> NakamaLinkingHandler::CompleteLinkAsync(NakamaLoginType loginType, LinkResult result,
                                                         CancellationToken token) {
    // The provider is recorded before the event is raised, so listeners run after the cache has
    // been updated. Cancel and AnotherAccountAlreadyExists reach neither tracker call but still
    // raise the event.
    if (result == LinkResult::Success) {
        _trackerRegistry->NotifyAccountLinkSuccess(loginType);
        co_await RecordLinkedProviderAsync(loginType, token);
    } else if (result == LinkResult::Fail) {
        _trackerRegistry->NotifyAccountLinkFailed(loginType);
    }
    OnAccountLinked.Raise(result);
    co_return result;
}

} // namespace Corvel::Backend
