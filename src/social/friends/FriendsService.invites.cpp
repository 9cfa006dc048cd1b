/*
 * Builds the player's invitation link and redeems the tokens of links that others sent. A link
 * with a token comes from the backend and is kept together with its expiry time; readers get that
 * cached link, or a plain one naming only the player when none is held. Asking for a link fetches
 * a new one only when the cached one is missing or close to expiry. Backend failures are logged
 * and turned into a fallback link or a result value, while cancellation is thrown on to the
 * awaiting caller.
 */
#include "social/friends/FriendsService.h"

#include "backend/client/package/ServerChoice.h"
#include "backend/services/CorvelFriendsService.h"
#include "core/logging/VandorLogger.h"
#include "core/time/ITimeController.h"
#include "engine/data/Enum.h"
#include "engine/runtime/Log.h"
#include "features/FeatureManager.h"
#include "online/party/VovedAdezidConfig.h"
#include "social/deeplinks/FriendInviteLink.h"
#include "social/session/NakamaService.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Corvel {
namespace {

// False without a feature manager, as the configuration is read only once one exists.
bool AutoAddsFriendFromLink() {
    return FeatureManager::Exists() && FeatureManager::Configuration().VovedAdezid.Config().AutoAddFriendFromLink;
}

/// A link that names the server too, when the game knows which it plays on, so that it works on another machine.
std::string LinkOf(const std::string& host, const std::string& userId, const std::string& token) {
    // The current server takes precedence, and the host passed in is used only when there is none.
    if (const auto server = Backend::ServerChoice::Current()) {
        return FriendInviteLink::Build(LinkedServer{server->Address, server->Key, server->Fingerprint}, userId, token);
    }
    return FriendInviteLink::Build(host, userId, token);
}

} // namespace

std::string FriendsService::PlainInviteLink() const {
    const std::string userId = _nakamaService.TryGet() ? _nakamaService->UserId() : std::string();
    // A player who has never reached a server has no account for a friend's link to name.
    return userId.empty() ? std::string() : LinkOf(FriendInviteLink::DefaultHost(), userId, {});
}

// Hands out the cached link without looking at its expiry; GetInviteLinkAsync is the call that
// checks it first.
std::string FriendsService::InviteLink() const {
    return _inviteLink ? *_inviteLink : PlainInviteLink();
}

bool FriendsService::IsInviteLinkFresh() const {
    if (!_inviteLink || _inviteLinkExpiresAtUnix < 1) {
        return false;
    }
    // The margin keeps a link from running out just after it is shared. With an expiry of 1000 and
    // a margin of 60, the link is fresh at 939 and stale from 940.
    return NowUnixSeconds() < _inviteLinkExpiresAtUnix - InviteLinkRefreshMarginSeconds;
}

void FriendsService::PrefetchInviteLink() {
    if (!IsInviteLinkFresh()) {
        // Nobody awaits this task; its result is the cached link it leaves for later calls.
        CreateInviteLinkAsync(LifetimeToken()).Forget();
    }
}

Task<std::string> FriendsService::GetInviteLinkAsync(CancellationToken token) {
    if (IsInviteLinkFresh()) {
        co_return *_inviteLink;
    }
    co_return co_await CreateInviteLinkAsync(std::move(token));
}

Task<std::string> FriendsService::CreateInviteLinkAsync(CancellationToken token) {
    // With auto-add off or no session, the backend is not asked and the caller gets whatever link
    // is at hand, which is empty if no user id is known.
    if (!AutoAddsFriendFromLink() || !IsSessionReady()) {
        co_return InviteLink();
    }
    Backend::FriendInviteCreateResult created;
    try {
        created = co_await Client().CreateFriendInviteAsync(token);
        // A result that arrives after cancellation is dropped here, before it can replace the
        // cached link.
        token.ThrowIfCancelled();
    } catch (const OperationCancelled&) {
        throw;
    } catch (...) {
        VandorLogger::LogError("[FriendsService] Failed to create invite link: " + Log::Describe(),
                               LogCategory::Nakama);
        co_return InviteLink();
    }
    const std::optional<std::string> inviteToken = FriendInviteLink::ExtractToken(created.Url);
    if (!inviteToken || inviteToken->empty()) {
        VandorLogger::LogWarning("[FriendsService] The invite link from the backend has no token.",
                                 LogCategory::Nakama);
        co_return InviteLink();
    }
    const std::string host = FriendInviteLink::ExtractHost(created.Url);
    // The link is rebuilt around the token rather than passed on as received, so that it can name
    // the current server. Link and expiry are replaced together, and only after every check, so a
    // failed attempt leaves the earlier pair in place.
    _inviteLink = LinkOf(host, _nakamaService->UserId(), *inviteToken);
    _inviteLinkExpiresAtUnix = created.ExpiresAtUnix;
    co_return *_inviteLink;
}

// Clearing both makes IsInviteLinkFresh false, so InviteLink falls back to the plain link until
// another is created.
void FriendsService::ForgetSpentInviteLink() {
    _inviteLink.reset();
    _inviteLinkExpiresAtUnix = 0;
}

Task<FriendsService::LinkRedeem> FriendsService::TryRedeemInviteLinkAsync(std::string inviteToken,
                                                                          CancellationToken token) {
    if (!IsSessionReady()) {
        co_return LinkRedeem::Failed;
    }
    Backend::FriendInviteRedeemResult redeemed;
    try {
        redeemed = co_await Client().RedeemFriendInviteAsync(inviteToken, token);
        token.ThrowIfCancelled();
    } catch (const OperationCancelled&) {
        throw;
    } catch (...) {
        VandorLogger::LogError("[FriendsService] Failed to redeem invite link: " + Log::Describe(),
                               LogCategory::Nakama);
        co_return LinkRedeem::Failed;
    }
    if (redeemed.Status != Backend::RedeemFriendInviteResult::Success) {
        const std::string said =
            fmt::format("[FriendsService] Invite link not redeemed: {}", Enum::Name(redeemed.Status));
        if (redeemed.Status == Backend::RedeemFriendInviteResult::InvalidOrExpired) {
            // A link that was used already: the player is told so.
            VandorLogger::Log(said, LogCategory::Nakama);
            co_return LinkRedeem::Spent;
        }
        VandorLogger::LogWarning(said, LogCategory::Nakama);
        co_return LinkRedeem::Failed;
    }
    // The source can only be saved when the reply names the player; without one the redemption
    // still counts as a success.
    if (redeemed.Friend && redeemed.Friend->Player) {
        _analytics.SaveRequestSource(redeemed.Friend->Player->Id, _autoAddPayload);
    }
    // The token is already accepted by now, so the refresh has no say in the result.
    co_await UpdateFriendsList(token);
    co_return LinkRedeem::Redeemed;
}

} // namespace Corvel
