#pragma once

#include "social/friends/FriendsCache.h"
#include "social/player/PlayerActivityStatus.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvel {

enum class FriendPresenceTransitionKind : std::uint8_t { CameOnline, WentOffline, SubStateChanged };

struct FriendPresenceTransition {
    Friend Entry;
    FriendPresenceTransitionKind Kind = FriendPresenceTransitionKind::CameOnline;
};

/// Turns the presence of friends in successive lists into comings, goings and changes of what they do.
class FriendsPresenceTracker {
public:
    struct ReportedStatus {
        PlayerActivityType Type = PlayerActivityType::Offline;
        std::string RoomId;

        bool IsOnline() const { return Type != PlayerActivityType::Offline; }
        bool operator==(const ReportedStatus&) const = default;
    };

    /// The first sighting of a friend reports nothing.
    const std::vector<FriendPresenceTransition>& ReportOnlineTransitions(const FriendsMap& friends);

private:
    std::map<std::string, ReportedStatus> _lastReportedStatus;
    std::vector<FriendPresenceTransition> _transitions;
};

/// Remembers, across launches, which friends have said whether they take push notifications.
class FriendsPushPermissionCache {
public:
    static constexpr const char* StorageKey = "FriendsPushPermission";

    void Load();
    void Update(const FriendsMap& friends);
    /// A friend with no known state counts as reachable.
    bool IsKnownUnreachable(const std::string& friendId) const;

private:
    void Save() const;

    std::map<std::string, NotificationAuthorizationState> _states;
};

/// When the friend list is fetched again, on the unscaled real-time clock.
class FriendsRefreshScheduler {
public:
    explicit FriendsRefreshScheduler(float defaultInterval) : _refreshInterval(defaultInterval) {}

    float RefreshInterval() const { return _refreshInterval; }
    bool IsRefreshDue(float unscaledTime) const { return unscaledTime >= _nextRefreshTime; }
    void ScheduleNextRefresh(float unscaledTime) { _nextRefreshTime = unscaledTime + _refreshInterval; }
    void SetFrequentRefreshRate(float frequentInterval, bool updateNow) {
        SetCustomRefreshInterval(frequentInterval, updateNow);
    }
    void SetCustomRefreshInterval(float interval, bool refreshNow);
    /// The time already scheduled stays.
    void ResetRefreshInterval(float defaultRefreshInterval) { _refreshInterval = defaultRefreshInterval; }

private:
    float _refreshInterval;
    float _nextRefreshTime = 0.f;
};

} // namespace Corvel
