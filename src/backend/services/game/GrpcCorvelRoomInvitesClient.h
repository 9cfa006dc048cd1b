/*
 * Declares the calls about room invitations and the enums they use. RoomInvitesDecision travels to
 * the backend and the other four enums come back as results. They cross the wire as numbers, so
 * reordering enumerators changes what is sent or understood.
 */
#pragma once

#include "backend/client/transport/NakamaClientBase.h"
#include "backend/services/game/RoomInvitesSnapshot.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Backend {

// Accept is 0 and RejectKicked is 3. A new enumerator placed in the middle would shift the later
// ones, and they would go out as different decisions.
enum class RoomInvitesDecision { Accept, Reject, RejectRoomFull, RejectKicked };
enum class RoomInvitesSendResult { InviteSuccess, InviteFailure, RoomIdMissing };
// The numbers are written out because 1 has no enumerator. Without them NotFound would become 1
// and no longer match the 2 on the wire.
enum class RoomInviteAckResult { Success = 0, NotFound = 2 };
// The numbers equal those of RoomInviteAckResult, but a separate type keeps the two answers from
// being mixed up.
enum class RoomInviteAckJoinRequestResult { Success = 0, NotFound = 2 };
enum class RoomInviteKickResult { Success, NotFound, StillPending };

/// The calls that invite friends to a party's room, ask to join theirs, and answer both.
class GrpcCorvelRoomInvitesClient final : public NakamaClientBase {
public:
    static constexpr std::string_view Subject = "room invites";

    Task<RoomInvitesSnapshot> SyncAsync(CancellationToken token);
    Task<RoomInvitesSendResult> SendInvitesAsync(std::string roomId, std::vector<std::string> inviteeIds,
                                                 std::string region, std::int64_t ttlSeconds, CancellationToken token);
    Task<RoomInvitesSendResult> RequestJoinAsync(std::string roomId, std::string friendId, std::int64_t ttlSeconds,
                                                 CancellationToken token);
    Task<RoomInviteAckResult> AckInvitationAsync(std::string roomId, std::string inviterId,
                                                 RoomInvitesDecision decision, CancellationToken token);
    Task<RoomInviteAckJoinRequestResult> AckJoinRequestAsync(std::string roomId, std::string requesterId,
                                                             RoomInvitesDecision decision, CancellationToken token);
    Task<> CancelInvitesAsync(std::string roomId, std::vector<std::string> inviteeIds, CancellationToken token);
    Task<RoomInviteKickResult> KickPlayerAsync(std::string roomId, std::string inviteeId, std::int64_t ttlSeconds,
                                               CancellationToken token);
};

} // namespace Corvel::Backend
