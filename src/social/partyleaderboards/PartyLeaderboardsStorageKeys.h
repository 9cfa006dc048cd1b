#pragma once

namespace Corvel {

/// Every local key of the party trophies and their milestones. None of them is part of the cloud save.
class PartyLeaderboardsStorageKeys {
public:
    static bool GetBadgeAcknowledged();
    static void SetBadgeAcknowledged(bool value);

    static int GetPartyLeaderboardMilestonesReachedCount();
    static void SetPartyLeaderboardMilestonesReachedCount(int value);
    static int GetPartyLeaderboardMilestonesClaimedCount();
    static void SetPartyLeaderboardMilestonesClaimedCount(int value);
    static int GetPartyLeaderboardMilestonesNextThreshold(int defaultValue);
    static void SetPartyLeaderboardMilestonesNextThreshold(int value);
    static int GetPartyLeaderboardMilestonesLastSeenReachedCount();
    static void SetPartyLeaderboardMilestonesLastSeenReachedCount(int value);
    static int GetPartyLeaderboardMilestonesLastSeenTrophies();
    static void SetPartyLeaderboardMilestonesLastSeenTrophies(int value);
    static bool GetPartyLeaderboardMilestonesInitialized();
    static void SetPartyLeaderboardMilestonesInitialized(bool value);
};

} // namespace Corvel
