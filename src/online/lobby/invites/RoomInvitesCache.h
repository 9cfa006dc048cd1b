#pragma once

#include "backend/services/game/RoomInvitesSnapshot.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Corvel {

/// What a new snapshot of the invitations brought: the new entries to show and the player's own requests answered.
struct RoomInvitesCacheUpdateResult {
    bool AnyChange = false;
    std::vector<Backend::RoomInvitesIncomingInvite> ReceivedInvites;
    std::vector<Backend::RoomInvitesOutgoingInvite> AcceptedByFriend;
    std::vector<Backend::RoomInvitesOutgoingInvite> RejectedByFriend;
    /// Pending invitations that the backend let go as they ran out, unanswered.
    std::vector<Backend::RoomInvitesIncomingInvite> LapsedInvites;
    std::vector<Backend::RoomInvitesOutgoingInvite> LapsedOutgoingInvites;
    std::vector<Backend::RoomInvitesIncomingJoinRequest> ReceivedJoinRequests;
    /// Pending join requests that ran out unanswered, the player's own and those asked of him.
    std::vector<Backend::RoomInvitesIncomingJoinRequest> LapsedJoinRequests;
    std::vector<Backend::RoomInvitesOutgoingJoinRequest> LapsedOutgoingJoinRequests;
    std::vector<Backend::RoomInvitesOutgoingJoinRequest> RejectedJoinRequests;
    /// At most one an update.
    std::optional<Backend::RoomInvitesOutgoingJoinRequest> AcceptedJoinRequest;

    void Reset();
};

/// The player's four lists of room invitations and join requests as the backend last told them, with the changes
/// made locally since, and what a new snapshot changes in them.
class RoomInvitesCache {
public:
    /// The answer lives until the next Apply.
    const RoomInvitesCacheUpdateResult& Apply(Backend::RoomInvitesSnapshot snapshot, std::int64_t nowUnix);
    /// A join request that was outgoing when one of the player's requests was accepted.
    bool ShouldIgnoreRequest(const Backend::RoomInvitesOutgoingJoinRequest& request) const;

    std::vector<Backend::RoomInvitesIncomingInvite> IncomingInvites;
    std::vector<Backend::RoomInvitesOutgoingInvite> OutgoingInvites;
    std::vector<Backend::RoomInvitesIncomingJoinRequest> IncomingJoinRequests;
    std::vector<Backend::RoomInvitesOutgoingJoinRequest> OutgoingJoinRequests;

private:
    bool UpdateIncomingInvites(std::vector<Backend::RoomInvitesIncomingInvite> incoming);
    bool UpdateOutgoingInvites(std::vector<Backend::RoomInvitesOutgoingInvite> outgoing);
    bool UpdateIncomingJoinRequests(std::vector<Backend::RoomInvitesIncomingJoinRequest> requests);
    bool UpdateOutgoingJoinRequests(std::vector<Backend::RoomInvitesOutgoingJoinRequest> requests);

    RoomInvitesCacheUpdateResult _updateResult;
    std::vector<Backend::RoomInvitesOutgoingJoinRequest> _requestsToIgnore;
};

} // namespace Corvel
