#pragma once

#include "backend/services/game/GrpcCorvelFriendsClient.h"
#include "engine/data/OrderedMap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {

using Backend::Friend;
using Backend::FriendStatus;

enum class FriendCacheChangeKind : std::uint8_t { StatusChanged, Added, Removed, ProfileChanged };

struct FriendCacheChange {
    /// As now stored; for a removal, as it was.
    Friend Entry;
    std::optional<FriendStatus> PreviousStatus;
    FriendCacheChangeKind Kind = FriendCacheChangeKind::Added;
};

struct FriendsCacheUpdateResult {
    bool AnyChange = false;
    bool WasFirstInit = false;
    std::vector<FriendCacheChange> Changes;

    void Reset();
};

using FriendsMap = OrderedMap<std::string, Friend>;

/// The last friend list that the backend gave, with what changed since the one before. The four lists are right only
/// after `SortFriendLists`, which no mutating member calls by itself.
class FriendsCache {
public:
    bool IsInitialized() const { return _isInitialized; }
    const FriendsMap& Friends() const { return _friends; }
    const std::vector<Friend>& IncomingRequests() const { return _incomingRequests; }
    const std::vector<Friend>& OutgoingRequests() const { return _outgoingRequests; }
    const std::vector<Friend>& OnlineFriends() const { return _onlineFriends; }
    const std::vector<Friend>& OfflineFriends() const { return _offlineFriends; }
    int TotalFriendsCount() const { return static_cast<int>(_onlineFriends.size() + _offlineFriends.size()); }
    int TotalRequestsCount() const { return static_cast<int>(_incomingRequests.size() + _outgoingRequests.size()); }

    const Friend* TryGetFriend(const std::string& friendId) const { return _friends.TryGet(friendId); }

    /// The result is reused by the next update: read it before then.
    const FriendsCacheUpdateResult& UpdateFriends(std::vector<Friend> friends);
    void SortFriendLists();
    bool CollectExpiredOutgoingRequestIds(std::int64_t unixTimeSeconds, int friendRequestTtl,
                                          std::vector<std::string>& expiredIds) const;
    std::optional<Friend> RemoveFriend(const std::string& friendId);
    void SetFriendStatus(const std::string& friendId, FriendStatus status);

    /// Offline friends: the latest active first, then by id.
    static bool ByLastActiveDesc(const Friend& a, const Friend& b);

private:
    void UpdateKnownFriend(Friend& cached, Friend entry);
    void RecordChange(FriendCacheChange change);
    void ClearNonExistingFriends(const std::vector<std::string>& receivedIds);

    FriendsMap _friends;
    bool _isInitialized = false;
    std::vector<Friend> _incomingRequests;
    std::vector<Friend> _outgoingRequests;
    std::vector<Friend> _onlineFriends;
    std::vector<Friend> _offlineFriends;
    FriendsCacheUpdateResult _updateResult;
};

/// The "source" of a request's metadata, or empty.
std::string RequestSourceOf(const Backend::FriendMetadata& metadata);
/// The id of the entry's player, or empty.
const std::string& IdOf(const Friend& entry);

} // namespace Corvel
