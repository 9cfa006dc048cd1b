#pragma once

#include "core/services/IService.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"

#include <string>
#include <vector>

namespace Corvel {

enum class RoomInviteStatus { Pending = 0, Accepted = 1, Declined = 2, Expired = 3 };

/// An invitation into a friend's party room.
struct RoomInvite {
    std::string RoomId;
    std::string InviterId;
    RoomInviteStatus Status = RoomInviteStatus::Pending;
};

/// The party invitations that the backend holds for the player.
// TODO(online/party): the invitations themselves; party play is off, so there are none
class RoomInviteService final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    std::vector<RoomInvite>& IncomingInvites() { return _incomingInvites; }
    Task<> UpdateInvites(CancellationToken /*token*/) { return {}; }
    /// False when the room could not be joined.
    Task<bool> AcceptInvite(RoomInvite /*invite*/) { return FromResult(false); }

private:
    std::vector<RoomInvite> _incomingInvites;
};

} // namespace Corvel
