#pragma once

#include "social/friends/FriendsCache.h"

#include <map>
#include <optional>
#include <string>

namespace Corvel {

/// Works out where a friend request came from and which way it went, remembers the source of requests sent in this
/// run, and reports the pending requests once a count has held for two runs.
class FriendsAnalyticsReporter {
public:
    static constexpr const char* UnknownRequestSource = "unknown";
    static constexpr const char* PendingRequestsIncomingKey = "pending_requests_incoming";
    static constexpr const char* PendingRequestsOutgoingKey = "pending_requests_outgoing";
    static constexpr const char* LastTrackedIncomingKey = "tracked_requests_incoming";
    static constexpr const char* LastTrackedOutgoingKey = "tracked_requests_outgoing";

    static std::string ResolveRequestSource(const Backend::FriendMetadata* metadata);
    static std::string ResolveAddedDirection(std::optional<FriendStatus> previousStatus);

    void SaveRequestSource(const std::string& friendId, const Backend::FriendMetadata& payload);
    std::optional<std::string> TryConsumeSentRequestSource(const std::string& friendId);
    /// The "src" of the friend-added event of a friendship that a list brought.
    std::string BuildFriendAddedSource(const Friend& entry, std::optional<FriendStatus> previousStatus);
    void TrackPendingRequests(const FriendsMap& friends) const;

private:
    std::map<std::string, std::string> _sentRequestSources;
};

} // namespace Corvel
