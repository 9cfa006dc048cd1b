#pragma once

#include "backend/services/game/RoomInvitesSnapshot.h"
#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

namespace Backend {
enum class RoomInviteAckResult;
} // namespace Backend

class FCMService;
class FriendsService;
class GameFlowController;
class ITimeController;
class LiveNotificationService;
struct NotificationRequest;
class PartyModeService;
class RoomInviteService;
class ToastController;
enum class GameMode : uint8_t;

/// What the player sees of party invitations outside the lobby: a banner for an invitation or a join request with
/// its answers, a banner when an invited friend has arrived, and toasts when answering or inviting fails. It answers
/// by itself where the rules decide: invitations that cannot be taken now are declined, and a join request that the
/// player's own invitation already allows is accepted.
class InvitesNotificationService final : public AsyncService {
public:
    static constexpr float BannerSeconds = 2.f;
    static constexpr float AcceptedBannerSeconds = 3.f;

    void OnServiceInitialize() override;

    void OnInviteReceived(Backend::RoomInvitesIncomingInvite invite);
    void OnJoinRequestReceived(Backend::RoomInvitesIncomingJoinRequest request);
    void OnFriendAcceptedMyInvite(Backend::RoomInvitesOutgoingInvite invite);
    void OnPlayerJoinedParty(std::string userId);
    void OnIncomingInviteAccepted(Backend::RoomInvitesIncomingInvite invite);
    void OnGameStartedAllModes(GameMode mode);
    void OnFailedToAcceptIncomingInvite(Backend::RoomInvitesIncomingInvite invite, Backend::RoomInviteAckResult result);
    void OnFailedToSendInvite();
    /// An invitation that ran out unanswered is said on both sides: the invited player may ask for another, and the
    /// host learns that nobody is coming.
    void OnInviteLapsed(Backend::RoomInvitesIncomingInvite invite);
    void OnMyInviteLapsed(Backend::RoomInvitesOutgoingInvite invite);
    void OnJoinRequestLapsed(Backend::RoomInvitesIncomingJoinRequest request);
    void OnMyJoinRequestLapsed(Backend::RoomInvitesOutgoingJoinRequest request);

    /// The local trusted second at which an invitation made and ending at those server seconds runs out, never later
    /// than its whole lifetime from now.
    std::int64_t CalculateAdjustedExpireTime(std::int64_t createdUnix, std::int64_t expiresUnix) const;
    /// An invitation ending at that server second has run out by the server's clock.
    bool HasLapsed(std::int64_t expiresUnix) const;
    /// Tells the player that the invitation that they answered had run out.
    void ShowLapsedInvite();

private:
    void OnDispose() override;
    void ShowFriendAcceptedInviteNotification(const std::string& userId, std::optional<std::string> displayName);
    Task<> AcceptJoinRequestAsync(Backend::RoomInvitesIncomingJoinRequest request);
    std::int64_t GetNakamaServerAlignedTimestamp() const;
    bool IsPartyModeEnabled() const;
    bool IsInMatch() const;
    bool IsInParty(const std::string& userId) const;
    /// Rejects, accepts or passes over an invite that needs no banner; false when the player is to be asked.
    bool AnswerInviteWithoutAsking(const Backend::RoomInvitesIncomingInvite& invite);
    /// A push that asks to join this room is being resolved.
    bool IsJoinPushPending(const std::string& roomId) const;
    NotificationRequest InviteBanner(const Backend::RoomInvitesIncomingInvite& invite) const;
    NotificationRequest JoinRequestBanner(const Backend::RoomInvitesIncomingJoinRequest& request);
    /// A banner that names a player by their friend's record where there is one, with its avatar.
    NotificationRequest BannerAbout(const std::optional<Backend::PlayerData>& player, std::string_view term,
                                    float seconds) const;

    CachedService<RoomInviteService> _roomInvites;
    CachedService<FriendsService> _friendsService;
    CachedService<LiveNotificationService> _liveNotifications;
    CachedService<GameFlowController> _gameFlow;
    CachedService<PartyModeService> _partyMode;
    CachedService<ToastController> _toasts;
    CachedService<FCMService> _fcmService;
    mutable CachedService<ITimeController> _timeController;
    std::map<std::string, std::string, std::less<>> _pendingAcceptedInviteRooms;
    std::map<std::string, std::string, std::less<>> _pendingAcceptedInviteDisplayNames;
};

} // namespace Corvel
