/*
 * Compares each friend list with what was remembered from the ones before. The tracker reports who
 * came online, went offline or changed activity; the permission cache keeps each friend's last
 * known push setting and stores it across launches; the scheduler's interval can be changed
 * between fetches. Both maps use the friend id as key and drop those who left the list.
 */
#include "social/friends/FriendsPresenceTracker.h"

#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Json.h"
#include "social/player/PlayerActivityService.h"

#include <set>

namespace Corvel {

const std::vector<FriendPresenceTransition>&
FriendsPresenceTracker::ReportOnlineTransitions(const FriendsMap& friends) {
    _transitions.clear();
    for (const auto& [id, entry] : friends) {
        if (entry.Status != FriendStatus::Friend) {
            continue;
        }
        const PlayerActivityStatus status = PlayerActivityService::GetFriendStatus(entry.Player);
        const ReportedStatus current{status.Type, status.RoomId};
        // Going from offline to online is CameOnline, and moving from room "a" to room "b" while
        // online is SubStateChanged. A friend without a remembered status is only recorded.
        if (const auto last = _lastReportedStatus.find(id); last != _lastReportedStatus.end()) {
            if (last->second.IsOnline() != current.IsOnline()) {
                const auto kind = current.IsOnline() ? FriendPresenceTransitionKind::CameOnline
                                                     : FriendPresenceTransitionKind::WentOffline;
                _transitions.push_back({entry, kind});
            } else if (last->second != current) {
                _transitions.push_back({entry, FriendPresenceTransitionKind::SubStateChanged});
            }
        }
        _lastReportedStatus[id] = current;
    }
    // Someone who leaves the list and returns is a first sighting again.
    std::erase_if(_lastReportedStatus, [&](const auto& remembered) { return !friends.contains(remembered.first); });
    return _transitions;
}

void FriendsPushPermissionCache::Load() {
    _states.clear();
    const std::string text = VandorStorage::GetString(StorageKey);
    if (text.empty()) {
        return;
    }
    try {
        const Json parsed = Json::Parse(text);
        for (const JsonMember& member : parsed.Members()) {
            _states[member.Key] = static_cast<NotificationAuthorizationState>(member.Value.AsInt());
        }
    } catch (const JsonError& error) {
        // Entries read before the error go as well, so a half-read cache is never used; later
        // lists fill it again.
        _states.clear();
        VandorLogger::LogWarning(std::string("[FriendsPushPermissionCache] Corrupt cache dropped: ") + error.what(),
                                 LogCategory::Nakama);
    }
}

void FriendsPushPermissionCache::Update(const FriendsMap& friends) {
    bool changed = false;
    for (const auto& [id, entry] : friends) {
        if (entry.Status != FriendStatus::Friend || !entry.Player || !entry.Player->Presence) {
            continue;
        }
        // A friend without presence or without this value keeps the state last seen, which is what
        // makes the cache useful while they are offline.
        const auto permission = PlayerActivityStatus::FromPresence(*entry.Player->Presence).PushPermission;
        if (!permission) {
            continue;
        }
        const auto stored = _states.find(id);
        if (stored == _states.end() || stored->second != *permission) {
            _states[id] = *permission;
            changed = true;
        }
    }
    const auto pruned = std::erase_if(_states, [&](const auto& state) {
        const Friend* entry = friends.TryGet(state.first);
        return !entry || entry->Status != FriendStatus::Friend;
    });
    // Storage is written only when a state changed or was dropped, not on every refresh.
    if (changed || pruned > 0) {
        Save();
    }
}

bool FriendsPushPermissionCache::IsKnownUnreachable(const std::string& friendId) const {
    const auto stored = _states.find(friendId);
    return stored != _states.end() && stored->second != NotificationAuthorizationState::Granted;
}

void FriendsPushPermissionCache::Save() const {
    Json json = Json::MakeObject();
    for (const auto& [id, state] : _states) {
        json.Set(id, static_cast<int>(state));
    }
    VandorStorage::SetString(StorageKey, json.Dump());
}

void FriendsRefreshScheduler::SetCustomRefreshInterval(float interval, bool refreshNow) {
    _refreshInterval = interval;
    // Zero makes the next check due at once. Otherwise the time already set stands: if it is 100,
    // a new interval of 5 first counts from the refresh made then.
    if (refreshNow) {
        _nextRefreshTime = 0.f;
    }
}

} // namespace Corvel
