#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

namespace Corvel {

/// The round trips of one online match, sampled once a second while the room is connected.
class MultiplayerPerformanceTracker {
public:
    struct PingStats {
        int Min = 0;
        int Max = 0;
        int Average = 0;
    };

    /// Once a frame while the match runs.
    void Update(float unscaledDeltaTime);
    /// One round trip, in milliseconds; below 1 it is ignored.
    void TrackPing(int roundTripMilliseconds);
    /// All 0 before the first sample.
    PingStats GetPingStats() const;

private:
    void TrackPing();

    int _frameCount = 0;
    float _deltaTime = 0.f;
    int _pingMin = INT_MAX;
    int _pingMax = INT_MIN;
    std::int64_t _pingSum = 0;
    int _pingCount = 0;
};

/// The analytics events of playing with others: friends, suggestions and invitations.
class MultiplayerTrackingHelper {
public:
    // The party lobby.
    static void TrackPartyModeButtonClicked();
    static void TrackStartAnywayClicked(int nonReadyPlayersCount);

    // A party match.
    /// Counts the online game, then reports it with the party, friends and map as they are now.
    static void TrackMultiplayerGameStarted();
    static void TrackMultiplayerGameStarted(int playersInPartyCount, int onlineFriendsCount, int totalFriendsCount,
                                            int matchTime, std::string_view mode, std::string_view map);
    static void TrackMultiplayerMatchEndStats(const MultiplayerPerformanceTracker& tracker, int leaderboardPlace,
                                              int kills, int deaths, int matchTime, int trophiesDelta, int zonePercent,
                                              std::string_view mode);
    /// The arena's name and whole size, as "hexagon_s30"; "unknown" outside a party.
    static std::string ResolveMapId();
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
    static void SetMultiplayerGameCount(int value);
    static void IncreaseMultiplayerGameCount();
};

} // namespace Corvel
