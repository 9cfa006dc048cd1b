#pragma once

#include <string>
#include <string_view>

namespace Corvel {

/// The analytics events of playing with others: friends, suggestions and invitations.
class MultiplayerTrackingHelper {
public:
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
};

/// Counters of online play kept beside the analytics.
class MultiplayerAnalyticsHelper {
public:
    static constexpr const char* GameCountKey = "MULTIPLAYER_GAME_COUNT";

    static int GetMultiplayerGameCount();
};

} // namespace Corvel
