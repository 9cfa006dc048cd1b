#pragma once

#include "backend/services/game/RoomInvitesSnapshot.h"
#include "core/services/IService.h"
#include "engine/async/Task.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

#include <string>
#include <vector>

namespace Corvel {

/// Party invitations and join requests through the backend.
// TODO(online/lobby): everything but what the friends list and the push handlers call; until then nothing is sent
// or received
class RoomInviteService final : public Object, public IService {
public:
    Event<> OnInvitesListUpdated;
    Event<Backend::RoomInvitesOutgoingInvite> OnFriendAcceptedMyInvite;

    void OnServiceInitialize() override {}

    const std::vector<Backend::RoomInvitesOutgoingJoinRequest>& OutgoingJoinRequests() const { return _joinRequests; }
    Task<> RequestJoinParty(std::string /*hostUserId*/, std::string /*roomId*/) { co_return; }
    void SetFrequentRefreshRate(bool /*updateNow*/) {}
    void ResetRefreshInterval() {}
    std::vector<Backend::RoomInvitesIncomingInvite>& IncomingInvites() { return _incomingInvites; }
    Task<> UpdateInvites(CancellationToken /*token*/) { co_return; }
    /// False when the room could not be joined.
    Task<bool> AcceptInvite(Backend::RoomInvitesIncomingInvite /*invite*/) { co_return false; }

private:
    std::vector<Backend::RoomInvitesOutgoingJoinRequest> _joinRequests;
    std::vector<Backend::RoomInvitesIncomingInvite> _incomingInvites;
};

} // namespace Corvel
