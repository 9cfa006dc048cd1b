#pragma once

#include "backend/client/records/PlayerData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvel::Backend {

enum class InvitationStatus { Pending, Accepted, Rejected, Kicked, RoomFull, Canceled };

/// What invitations and requests to join have in common.
struct RoomInvitesEntry {
    std::string RoomId;
    InvitationStatus Status = InvitationStatus::Pending;
    std::int64_t CreatedUnix = 0;
    std::int64_t ExpiresUnix = 0;
};

struct RoomInvitesIncomingInvite : RoomInvitesEntry {
    std::optional<PlayerData> Inviter;
    std::string Region;
};

struct RoomInvitesOutgoingInvite : RoomInvitesEntry {
    std::optional<PlayerData> Invitee;
};

struct RoomInvitesIncomingJoinRequest : RoomInvitesEntry {
    std::optional<PlayerData> Requester;
    std::string Region;
};

struct RoomInvitesOutgoingJoinRequest : RoomInvitesEntry {
    std::optional<PlayerData> Friend;
};

/// Every invitation and request that concerns the player, in the backend's order.
struct RoomInvitesSnapshot {
    std::vector<RoomInvitesIncomingInvite> IncomingInvitations;
    std::vector<RoomInvitesOutgoingInvite> OutgoingInvitations;
    std::vector<RoomInvitesIncomingJoinRequest> IncomingJoinRequests;
    std::vector<RoomInvitesOutgoingJoinRequest> OutgoingJoinRequests;
};

} // namespace Corvel::Backend
