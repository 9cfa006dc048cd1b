#pragma once

#include "backend/services/game/RoomInvitesSnapshot.h"
#include "core/services/IService.h"
#include "engine/async/Task.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

#include <optional>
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

    // What the party calls.
    // TODO(online/lobby): the backend calls behind these; until then no invitation is sent, cancelled or checked,
    // and none of these events is raised
    Event<Backend::RoomInvitesIncomingInvite> OnIncomingInviteAccepted;
    Event<Backend::RoomInvitesOutgoingJoinRequest> OnJoinRequestAccepted;
    Event<Backend::RoomInvitesOutgoingJoinRequest> OnJoinRequestRejected;
    const std::vector<Backend::RoomInvitesIncomingJoinRequest>& IncomingJoinRequests() const {
        return _incomingJoinRequests;
    }
    Task<> AcceptJoinRequest(Backend::RoomInvitesIncomingJoinRequest /*request*/) { co_return; }
    /// Raises the events of a failed invitation.
    void NotifySendFailed() { OnInvitesListUpdated.Raise(); }
    /// Whether the client of that user can play with this one; none while nobody can tell.
    Task<std::optional<bool>> ForceCheckPeerVersion(std::string /*userId*/) { co_return std::nullopt; }
    Task<> SendInvite(std::string /*friendId*/, std::string /*region*/, std::string /*roomId*/, bool /*isHost*/) {
        co_return;
    }
    Task<> CancelAllPendingInvites(std::string /*roomId*/) { co_return; }
    Task<> KickPlayer(std::string /*userId*/, std::string /*roomId*/) { co_return; }
    bool IsInvitePending(const std::string& /*userId*/, const std::string& /*roomId*/) const { return false; }
    /// Whether that user's client can play with this one; compatible while nobody can tell.
    Task<bool> ForceCheckPeerVersionCompatible(std::string /*userId*/) { co_return true; }
    /// Tells the player that a friend's game cannot join this one. Until versions are compared, nobody can tell
    /// whose game is the older.
    void ShowIncompatiblePopup();

private:
    std::vector<Backend::RoomInvitesOutgoingJoinRequest> _joinRequests;
    std::vector<Backend::RoomInvitesIncomingInvite> _incomingInvites;
    std::vector<Backend::RoomInvitesIncomingJoinRequest> _incomingJoinRequests;
};

} // namespace Corvel
