/*
 * Names the origin of a new friendship as "direction:source" and reports how many requests are
 * pending. The source of a sent request is remembered in memory by friend id and used up when that
 * friendship is built into an event, so it does not outlast the reporter. The pending counts go
 * through VandorStorage instead, because TrackCount compares them with those of earlier calls.
 */
#include "social/friends/FriendsAnalyticsReporter.h"

#include "core/storage/VandorStorage.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"

namespace Corvel {
namespace {

/// Stores the count, and answers whether it is due for a report: seen at the previous run too, and not yet reported.
bool TrackCount(const char* pendingKey, const char* trackedKey, int count) {
    // With a count of 3 on three calls in a row, the first stores it as pending, the second marks
    // it as tracked and answers true, and the third answers false because it is tracked already. A
    // count that changes on each call is not reported.
    bool report = false;
    if (VandorStorage::GetInt(pendingKey) == count && VandorStorage::GetInt(trackedKey) != count) {
        VandorStorage::SetInt(trackedKey, count);
        report = true;
    }
    VandorStorage::SetInt(pendingKey, count);
    return report;
}

} // namespace

std::string FriendsAnalyticsReporter::ResolveRequestSource(const Backend::FriendMetadata* metadata) {
    if (!metadata) {
        return UnknownRequestSource;
    }
    const std::string source = RequestSourceOf(*metadata);
    return source.empty() ? UnknownRequestSource : source;
}

// No previous status, or one that is not a request, gives the unknown direction.
std::string FriendsAnalyticsReporter::ResolveAddedDirection(std::optional<FriendStatus> previousStatus) {
    if (previousStatus == FriendStatus::IncomingRequest) {
        return "incoming";
    }
    if (previousStatus == FriendStatus::OutgoingRequest) {
        return "outgoing";
    }
    return UnknownRequestSource;
}

void FriendsAnalyticsReporter::SaveRequestSource(const std::string& friendId, const Backend::FriendMetadata& payload) {
    _sentRequestSources[friendId] = ResolveRequestSource(&payload);
}

std::optional<std::string> FriendsAnalyticsReporter::TryConsumeSentRequestSource(const std::string& friendId) {
    const auto found = _sentRequestSources.find(friendId);
    if (found == _sentRequestSources.end()) {
        return std::nullopt;
    }
    std::string source = std::move(found->second);
    _sentRequestSources.erase(found);
    return source;
}

std::string FriendsAnalyticsReporter::BuildFriendAddedSource(const Friend& entry,
                                                             std::optional<FriendStatus> previousStatus) {
    std::string direction = ResolveAddedDirection(previousStatus);
    std::string source = ResolveRequestSource(&entry.Metadata);
    // Taken out even when the metadata names a source, so that an old entry cannot colour a later
    // friendship with the same player.
    const auto remembered = TryConsumeSentRequestSource(IdOf(entry));
    // A remembered source means that this player sent the request, so it settles the direction
    // too. If the remembered source is itself unknown, the result is "outgoing:unknown" and not
    // the link fallback below.
    if (remembered && source == UnknownRequestSource) {
        source = *remembered;
        direction = "outgoing";
    } else if (direction == UnknownRequestSource && source == UnknownRequestSource) {
        // A friendship of no known origin is taken to come from a redeemed link.
        direction = "incoming";
        source = "invite_link_auto";
    }
    return direction + ":" + source;
}

void FriendsAnalyticsReporter::TrackPendingRequests(const FriendsMap& friends) const {
    int incoming = 0;
    int outgoing = 0;
    for (const auto& [id, entry] : friends) {
        incoming += entry.Status == FriendStatus::IncomingRequest ? 1 : 0;
        outgoing += entry.Status == FriendStatus::OutgoingRequest ? 1 : 0;
    }
    // Both calls must run before the test, since each also stores its count; joined directly by
    // "||", a due incoming count would leave the outgoing one unstored.
    const bool reportIncoming = TrackCount(PendingRequestsIncomingKey, LastTrackedIncomingKey, incoming);
    const bool reportOutgoing = TrackCount(PendingRequestsOutgoingKey, LastTrackedOutgoingKey, outgoing);
    if (reportIncoming || reportOutgoing) {
        MultiplayerTrackingHelper::TrackPendingFriendRequestsCount(incoming, outgoing);
    }
}

} // namespace Corvel
