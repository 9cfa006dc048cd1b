#pragma once

#include <string>
#include <string_view>

namespace Corvel {

/// The analytics events of playing with others: friends, suggestions and invitations.
class MultiplayerTrackingHelper {
public:
    // The party lobby.
    static void TrackPartyModeButtonClicked();
    static void TrackStartAnywayClicked(int nonReadyPlayersCount);
    static void TrackRvLockShown(bool rvLoaded);
    static void TrackRvLockWatchTap(bool rvLoaded, std::string_view rvSdkState, int secondsSinceLastRv);
    static void ModeSelectionOpened();
    static void NewModeSelected(std::string_view mode);

    static void TrackFriendRequestSent(std::string_view source);
    static void TrackFriendRequestAccepted(std::string_view source);
    static void TrackFriendRequestDeclined(std::string_view source);
    static void TrackFriendAdded(std::string_view source);
    static void TrackPendingFriendRequestsCount(int incomingCount, int outgoingCount);
    static void OptOutFromSuggestedFriends();
    static void TrackMatchedFriendSuggestionShown();
    static void TrackMatchedFriendSuggestionDeclined();
    static void TrackMatchedFriendSuggestionIgnored();
    static void TrackFriendsTabOpened(std::string_view source);
    static void TrackAddFriendsClicked(std::string_view source);

    /// A failure of the party's room connection, with its names as texts.
    struct PartyConnectionError {
        int Code = 0;
        std::string Name;
        std::string Class;
        std::string Source;
        std::string RetrySeverity;
        std::string Phase;
        std::string DisconnectCause;
        bool IsHost = false;
        bool WasBackgrounded = false;
        bool InternetReachable = true;
        std::string Region;
    };
    static void TrackPartyConnectionError(const PartyConnectionError& error);
    static void TrackPlayerKicked();
    static void TrackJoinRequestSent();
    static void TrackJoinRequestAccepted();
    static void TrackRoomInviteSent(bool isHost);
    static void TrackRoomInviteAccepted();
    static void TrackRoomInviteReceivedWhilePlaying();
    static void TrackPartyScreenAutoOpened();
    static void TrackSkinChangeInitiated();
};

/// Counters of online play kept beside the analytics.
class MultiplayerAnalyticsHelper {
public:
    static constexpr const char* GameCountKey = "MULTIPLAYER_GAME_COUNT";

    static int GetMultiplayerGameCount();
};

} // namespace Corvel
