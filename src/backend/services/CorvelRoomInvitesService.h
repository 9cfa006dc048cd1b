/*
 * Carries the traffic around party rooms to the gRPC client from ReadyClient(): invitations sent
 * by a member, requests to join, the answers to both, and removals. It holds no snapshot or room
 * state between calls, so a caller that wants the current picture asks for it with SyncAsync and
 * keeps the result itself.
 */
#pragma once

#include "backend/services/game/CorvelFacade.h"
#include "backend/services/game/GrpcCorvelRoomInvitesClient.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvel::Backend {

/// The game's way to the invitations to party rooms.
class CorvelRoomInvitesService final : public CorvelFacade<GrpcCorvelRoomInvitesClient> {
public:
    using CorvelFacade::CorvelFacade;

    Task<RoomInvitesSnapshot> SyncAsync(const CancellationToken& token = {}) const {
        return ReadyClient().SyncAsync(token);
    }

    // One call takes a list of invitees, and they share the same region and lifetime. The lifetime
    // is in seconds and is passed on unchecked.
    Task<RoomInvitesSendResult> SendInvitesAsync(const std::string& roomId, const std::vector<std::string>& inviteeIds,
                                                 const std::string& region, std::int64_t ttlSeconds,
                                                 const CancellationToken& token = {}) const {
        return ReadyClient().SendInvitesAsync(roomId, inviteeIds, region, ttlSeconds, token);
    }

    // The opposite direction of an invitation: the player asks one friend for a place. It answers
    // with the same result type as sending invitations, but takes no region.
    Task<RoomInvitesSendResult> RequestJoinAsync(const std::string& roomId, const std::string& friendId,
                                                 std::int64_t ttlSeconds, const CancellationToken& token = {}) const {
        return ReadyClient().RequestJoinAsync(roomId, friendId, ttlSeconds, token);
    }

    // The second id is the player who sent the invitation, whereas AckJoinRequestAsync expects the
    // one who asked to join. All these ids are strings, so a mix-up compiles.
    Task<RoomInviteAckResult> AckInvitationAsync(const std::string& roomId, const std::string& inviterId,
                                                 RoomInvitesDecision decision,
                                                 const CancellationToken& token = {}) const {
        return ReadyClient().AckInvitationAsync(roomId, inviterId, decision, token);
    }

    Task<RoomInviteAckJoinRequestResult> AckJoinRequestAsync(const std::string& roomId, const std::string& requesterId,
                                                             RoomInvitesDecision decision,
                                                             const CancellationToken& token = {}) const {
        return ReadyClient().AckJoinRequestAsync(roomId, requesterId, decision, token);
    }

    // The task carries no value, so there is no result to inspect for single invitees.
    Task<> CancelInvitesAsync(const std::string& roomId, const std::vector<std::string>& inviteeIds,
                              const CancellationToken& token = {}) const {
        return ReadyClient().CancelInvitesAsync(roomId, inviteeIds, token);
    }

    // Takes one invitee, not a list, and a lifetime in seconds like the sending calls.
    Task<RoomInviteKickResult> KickPlayerAsync(const std::string& roomId, const std::string& inviteeId,
                                               std::int64_t ttlSeconds, const CancellationToken& token = {}) const {
        return ReadyClient().KickPlayerAsync(roomId, inviteeId, ttlSeconds, token);
    }
};

} // namespace Corvel::Backend
