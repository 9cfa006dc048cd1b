/*
 * Keeps the known friends and requests by id and works out what each newly received list changes.
 * The first list only fills the cache; each later one is compared entry by entry, and whoever it
 * leaves out is removed. The changes gather in one result that UpdateFriends resets and returns by
 * reference, so a caller must use it before the next update. The lists by status are copies that
 * only SortFriendLists rebuilds, so it has to run after a change for them to show it.
 */
#include "social/friends/FriendsCache.h"

#include "social/player/PlayerActivityService.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace Corvel {

void FriendsCacheUpdateResult::Reset() {
    AnyChange = false;
    WasFirstInit = false;
    Changes.clear();
}

std::string RequestSourceOf(const Backend::FriendMetadata& metadata) {
    const auto found = metadata.find("source");
    return found == metadata.end() ? std::string() : found->second;
}

// Entries without a player all share the empty id. The static string keeps the returned reference
// valid for them.
const std::string& IdOf(const Friend& entry) {
    static const std::string none;
    return entry.Player ? entry.Player->Id : none;
}

namespace {

const std::string& AvatarUrlOf(const Friend& entry) {
    static const std::string none;
    return entry.Player ? entry.Player->AvatarUrl : none;
}

std::optional<std::string> DisplayNameOf(const Friend& entry) {
    return entry.Player ? entry.Player->DisplayName : std::nullopt;
}

int LastActiveOf(const Friend& entry) {
    return entry.Player ? entry.Player->LastActiveUnix : 0;
}

} // namespace

const FriendsCacheUpdateResult& FriendsCache::UpdateFriends(std::vector<Friend> friends) {
    _updateResult.Reset();
    // The first list sets WasFirstInit and AnyChange but leaves Changes empty, so friends known
    // from before are not announced as added.
    if (!_isInitialized) {
        for (Friend& entry : friends) {
            // A copy, because IdOf returns a reference into the entry, which is moved from on the
            // next line.
            const std::string id = IdOf(entry);
            _friends.try_emplace(id, std::move(entry));
        }
        _isInitialized = true;
        _updateResult.AnyChange = true;
        _updateResult.WasFirstInit = true;
        return _updateResult;
    }

    std::vector<std::string> receivedIds;
    // The backend names each user once; should it not, the first mention counts.
    std::unordered_set<std::string> seen;
    for (Friend& entry : friends) {
        const std::string id = IdOf(entry);
        if (!seen.insert(id).second) {
            continue;
        }
        receivedIds.push_back(id);
        if (Friend* cached = _friends.TryGet(id)) {
            UpdateKnownFriend(*cached, std::move(entry));
        } else {
            // The change takes a copy, and must do so before the entry is moved into the cache.
            RecordChange({entry, std::nullopt, FriendCacheChangeKind::Added});
            _friends.try_emplace(id, std::move(entry));
        }
    }
    ClearNonExistingFriends(receivedIds);
    return _updateResult;
}

// One entry can record two changes: an incoming request that has become a friend with a new avatar
// gives StatusChanged, with IncomingRequest as the previous status, and then ProfileChanged with
// none. The cached copy is replaced last, since both comparisons need the old one.
void FriendsCache::UpdateKnownFriend(Friend& cached, Friend entry) {
    if (cached.Status != entry.Status) {
        // A request keeps where it came from when the new copy no longer says.
        if (RequestSourceOf(entry.Metadata).empty() && !RequestSourceOf(cached.Metadata).empty()) {
            entry.Metadata = cached.Metadata;
        }
        RecordChange({entry, cached.Status, FriendCacheChangeKind::StatusChanged});
    }
    if (AvatarUrlOf(cached) != AvatarUrlOf(entry) || DisplayNameOf(cached) != DisplayNameOf(entry)) {
        RecordChange({entry, std::nullopt, FriendCacheChangeKind::ProfileChanged});
    }
    cached = std::move(entry);
}

void FriendsCache::RecordChange(FriendCacheChange change) {
    _updateResult.Changes.push_back(std::move(change));
    _updateResult.AnyChange = true;
}

// An empty list removes everyone. The ids are gathered first and erased afterwards, so that the
// map does not change while it is being walked.
void FriendsCache::ClearNonExistingFriends(const std::vector<std::string>& receivedIds) {
    const std::unordered_set<std::string> received(receivedIds.begin(), receivedIds.end());
    std::vector<std::string> vanished;
    for (const auto& [id, entry] : _friends) {
        if (!received.contains(id)) {
            vanished.push_back(id);
        }
    }
    for (const std::string& id : vanished) {
        Friend removed = _friends.at(id);
        _friends.erase(id);
        // Read before the move: a braced list is evaluated from left to right, so the status would
        // otherwise come from an entry already moved from.
        const FriendStatus status = removed.Status;
        RecordChange({std::move(removed), status, FriendCacheChangeKind::Removed});
    }
}

// Online friends and both kinds of request stay in the cache's own order; only offline friends are
// sorted. An entry marked NotFriend goes into no list.
void FriendsCache::SortFriendLists() {
    _incomingRequests.clear();
    _outgoingRequests.clear();
    _onlineFriends.clear();
    _offlineFriends.clear();
    for (const auto& [id, entry] : _friends) {
        switch (entry.Status) {
        case FriendStatus::Friend:
            if (PlayerActivityService::GetFriendStatus(entry.Player).Type != PlayerActivityType::Offline) {
                _onlineFriends.push_back(entry);
            } else {
                _offlineFriends.push_back(entry);
            }
            break;
        case FriendStatus::IncomingRequest:
            _incomingRequests.push_back(entry);
            break;
        case FriendStatus::OutgoingRequest:
            _outgoingRequests.push_back(entry);
            break;
        case FriendStatus::NotFriend:
            break;
        }
    }
    std::stable_sort(_offlineFriends.begin(), _offlineFriends.end(), ByLastActiveDesc);
}

// The latest activity comes first, and an entry without a player counts as 0. Equal times fall
// back to the id, so the order does not shift between two sorts.
bool FriendsCache::ByLastActiveDesc(const Friend& a, const Friend& b) {
    if (LastActiveOf(a) != LastActiveOf(b)) {
        return LastActiveOf(a) > LastActiveOf(b);
    }
    return IdOf(a) < IdOf(b);
}

// Adds to expiredIds without clearing it and leaves the cache as it is. The age must exceed the
// limit: with 172800 seconds, a request of exactly that age stays and one of 172801 is collected.
bool FriendsCache::CollectExpiredOutgoingRequestIds(std::int64_t unixTimeSeconds, int friendRequestTtl,
                                                    std::vector<std::string>& expiredIds) const {
    bool any = false;
    for (const auto& [id, entry] : _friends) {
        const std::int64_t age = unixTimeSeconds - std::int64_t{entry.CreatedAtUnix};
        if (entry.Status == FriendStatus::OutgoingRequest && age > std::int64_t{friendRequestTtl}) {
            expiredIds.push_back(id);
            any = true;
        }
    }
    return any;
}

// Records no change, and the next list does not report the friend as removed, since the entry is
// already gone. If that list still names the friend, it counts as added.
std::optional<Friend> FriendsCache::RemoveFriend(const std::string& friendId) {
    const Friend* cached = _friends.TryGet(friendId);
    if (!cached) {
        return std::nullopt;
    }
    Friend removed = *cached;
    _friends.erase(friendId);
    return removed;
}

// An unknown id is ignored. Once the status is set here, a list that brings the same status
// records no StatusChanged.
void FriendsCache::SetFriendStatus(const std::string& friendId, FriendStatus status) {
    if (Friend* cached = _friends.TryGet(friendId)) {
        cached->Status = status;
    }
}

} // namespace Corvel
