// The party's room and the ways into it: joining and rejoining the room, a guest's way into a friend's party, and the
// invitations and join requests that lead there.
#include "online/party/PartyModeService.h"

#include "appservices/notifications/NotificationPermissionService.h"
#include "core/lifecycle/AppLifecycleService.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/data/codec/Guid.h"
#include "engine/net/Reachability.h"
#include "engine/runtime/Time.h"
#include "online/lobby/PartyModeButton.h"
#include "online/lobby/PartyScreenView.h"
#include "online/lobby/RoomInviteService.h"
#include "online/party/PartyReturnCoordinator.h"
#include "online/party/PartyRoomCoordinator.h"
#include "online/party/errors/RoomErrorClassifier.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "social/friends/FriendsService.h"
#include "social/notifications/LiveNotificationService.h"
#include "social/player/PlayerActivityService.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {
namespace {

// Seconds between reachability checks while a lobby reconnect waits to get online, so a returned
// connection is noticed up to one second late.
constexpr float InternetPollSeconds = 1.f;

void LogWarning(const std::string& message) {
    VandorLogger::LogWarning(message, LogCategory::Multiplayer);
}

} // namespace

// Sorts a lost connection into three outcomes: ignored, reported, or retried. A disconnect that
// this client asked for, or one that arrives outside a live lobby, needs no answer here.
void PartyModeService::HandleRoomDisconnected(DisconnectCause cause) {
    if (!IsLobbyLive() || cause == DisconnectCause::DisconnectByClientLogic ||
        cause == DisconnectCause::ApplicationQuit || _lobbyReconnectCts) {
        return;
    }
    const RoomError error = RoomErrorClassifier::Classify(cause);
    // Permanent errors skip the retry and go straight to the error handler; the others get the
    // timed reconnect below.
    if (error.RetrySeverity == RoomErrorRetrySeverity::Permanent) {
        PartyModeErrorHandler::HandleRoomError(PartyErrorCodes::EarlyDisconnect, PartyErrorPhase::LobbyIdle, cause,
                                               "The party's room was lost before the match.");
        return;
    }
    ReconnectLobbyAsync(cause).Forget();
}

// Going into the background withdraws the player's ready state; coming back after a long enough
// pause checks the lobby link, since a connection can die while the app is suspended.
void PartyModeService::HandlePauseChanged(bool paused) {
    if (paused) {
        if (IsLobbyLive() && _roomCoordinator->IsInRoom()) {
            SetMyselfReady(false);
            // Pushes the ready change out now, because the app may be suspended before the next
            // regular send and the others would keep seeing this player as ready.
            _roomCoordinator->Client()->SendOutgoingCommands();
        }
        return;
    }
    const auto& lifecycle = _lifecycle.TryGet();
    // Without the lifecycle service the pause counts as 0 seconds.
    const float pause = lifecycle ? lifecycle->LastPauseDurationSeconds() : 0.f;
    if (IsLobbyLive() && !_lobbyReconnectCts && _roomCoordinator->Client() && pause >= PauseReconnectThreshold) {
        // No disconnect event has to arrive after a pause, so a client timeout is passed as the
        // cause for later error reports.
        ReconnectLobbyAsync(DisconnectCause::ClientTimeout).Forget();
    }
}

// Runs one reconnect pass: keep the link if it still answers, otherwise rejoin the room.
// `_lobbyReconnectCts` is both the time limit and the marker that a pass is running, so it is set
// before the first await and released at the end.
Task<> PartyModeService::ReconnectLobbyAsync(DisconnectCause cause) {
    const CancellationToken partyToken = PartyToken();
    // The linked token is cancelled by whichever comes first, the end of the party or the end of
    // the reconnect window. The plain party token is kept beside it to tell the two apart later.
    _lobbyReconnectCts.emplace(CancellationSource::Linked({partyToken}));
    _lobbyReconnectCts->CancelAfter(LobbyReconnectWindow);
    const CancellationToken token = _lobbyReconnectCts->Token();
    SetConnectingToLobby(true);
    try {
        if (!co_await KeepsLobbyLinkAsync(token)) {
            co_await RejoinLobbyRoomAsync(cause, partyToken, token);
        }
    } catch (const OperationCancelled&) {
        // Both endings arrive as the same exception. If the party itself ended, nobody needs an
        // error; if the party token is still live, the window ran out and the player is told.
        if (!partyToken.IsCancelled()) {
            PartyModeErrorHandler::HandleRoomError(PartyErrorCodes::EarlyDisconnect, PartyErrorPhase::LobbyReconnect,
                                                   cause, "Lobby reconnect window elapsed.");
        }
    }
    CancelSource(_lobbyReconnectCts);
    SetConnectingToLobby(false);
}

// Returns true when the current room can be kept and no rejoin is needed. A client that still
// believes it is in the room is tested first, as that state can outlast the real connection.
Task<bool> PartyModeService::KeepsLobbyLinkAsync(CancellationToken token) {
    if (!_roomCoordinator->IsInRoom()) {
        co_return false;
    }
    if (co_await _roomCoordinator->IsLinkAliveAsync(token)) {
        co_return true;
    }
    LogWarning("[PartyMode] Lobby reconnect: link dead, hanging up");
    // The dead connection is closed before returning, so the rejoin does not start on top of a
    // client that still counts as being in the room.
    co_await _roomCoordinator->HangUpAsync();
    co_return false;
}

// Waits for the network, then joins the same room again without permission to create it. The wait
// has no limit of its own: cancelling `token` breaks it with an exception that
// `ReconnectLobbyAsync` handles.
Task<> PartyModeService::RejoinLobbyRoomAsync(DisconnectCause cause, CancellationToken partyToken,
                                              CancellationToken token) {
    if (!Reachability::IsOnline()) {
        // What comes of the wait is said once, as the lobby comes back or the party ends.
        VandorLogger::Log(Reachability::HasNetwork() ? "[PartyMode] Lobby reconnect: waiting for the server to answer"
                                                     : "[PartyMode] Lobby reconnect: waiting for the network",
                          LogCategory::Multiplayer);
        while (!Reachability::IsOnline()) {
            co_await Wait::UnscaledSeconds(InternetPollSeconds, token);
        }
    }
    const bool joined = co_await JoinRoomRoomAsync(token, PartyErrorPhase::LobbyReconnect, std::nullopt, false,
                                                   PartyModeErrorHandler::JoinFallback::Home);
    if (joined) {
        // A guest takes the host from the room, since that may have changed while this player was
        // away. The current host keeps its own role.
        if (!IsCurrentHost()) {
            SyncHostFromRoomRoom();
        }
        // The player has to confirm again after a drop, so a rejoin cannot count as being ready
        // for the match.
        SetMyselfReady(false);
    } else if (token.IsCancelled() && !partyToken.IsCancelled()) {
        PartyModeErrorHandler::HandleRoomError(PartyErrorCodes::EarlyDisconnect, PartyErrorPhase::LobbyReconnect, cause,
                                               "Lobby reconnect window elapsed.");
    }
}

// Enters `_partyRoom` and brings the local party in line with it. Returns true once the room is
// fully set up. Cancellation and being kicked give false without an error from the handler; other
// exceptions from entering are reported with the given phase and fallback.
Task<bool> PartyModeService::JoinRoomRoomAsync(CancellationToken token, PartyErrorPhase phase,
                                               std::optional<std::vector<std::string>> expectedUsers, bool canCreate,
                                               PartyModeErrorHandler::JoinFallback fallback) {
    // A copy, because `_partyRoom` is a shared member that can change while the join is awaited.
    const std::string room = _partyRoom;
    try {
        if (room.empty()) {
            // Thrown inside the try block so that a missing room takes the same reporting route as
            // a failed join.
            throw RoomOperationException(static_cast<std::int16_t>(PartyErrorCodes::InvalidConnectionState),
                                         "No party room to join");
        }
        co_await _roomCoordinator->EnterRoomAsync(token, room, std::move(expectedUsers), canCreate);
        if (token.IsCancelled()) {
            co_return false;
        }
        // Entering can succeed although the match has already begun, so the open flag is checked
        // after the join as well.
        if (!_roomCoordinator->IsRoomOpen()) {
            throw RoomOperationException(static_cast<std::int16_t>(PartyErrorCodes::GameClosed),
                                         "Room already started");
        }
    } catch (const OperationCancelled&) {
        co_return false;
    } catch (...) {
        PartyModeErrorHandler::HandleRoomException(std::current_exception(), phase, fallback);
        co_return false;
    }
    const std::string me = LocalUserId();
    // Checked before anything is published or the player list is read, so a kicked player leaves
    // without changing the room's settings or the local party.
    if (_roomCoordinator->IsKicked(me)) {
        std::string hostId;
        _roomCoordinator->TryGetMasterUserId(hostId);
        LeaveKickedPartyAsync(hostId, _roomCoordinator->GetKickReason(me)).Forget();
        co_return false;
    }
    if (IsCurrentHost()) {
        PublishRoomAsHost();
    } else {
        FollowHostRoomSettings();
    }
    SetPlayersInPartyToActualOnesInTheRoom();
    // Players who dropped but were not kicked are remembered as expected back, so their absence is
    // not mistaken for having left for good.
    for (const RoomPlayer& player : _roomCoordinator->GetInactivePlayersExcludingKicked()) {
        CachePreviousPlayer(player);
        TrackExpectedReturningPlayer(player.UserId);
    }
    // The callbacks come after the party list and the returning players are filled in, so a
    // handler that runs from here on finds that state in place.
    _roomCoordinator->RegisterRoomCallbacks();
    // Recorded before the possible hand-over on the next line, which may pass the master role to
    // someone else.
    _holdsTheRoom = _roomCoordinator->IsMaster();
    HandTheRoomToItsHost();
    OnPedestalsRefreshRequested.Raise();
    co_return true;
}

/// The host names the room that the party moves to after the match, and the mode it plays.
void PartyModeService::PublishRoomAsHost() {
    // The local player claims the master role first, then publishes. A fresh room id is made on
    // every call, so a host who rejoins replaces the id published earlier, and guests pick up the
    // new one through `FollowHostRoomSettings`.
    _roomCoordinator->SetLocalPlayerAsMaster();
    _nextRoomId = Guid::New().ToString();
    _roomCoordinator->PublishNextRoom(_nextRoomId);
    _roomCoordinator->PublishGameMode(CurrentGameMode());
}

// Used for taking over a room that may already carry settings. Unlike `PublishRoomAsHost` it keeps
// a next room id that is already published, so members who have read it still move to the same
// room; a new id is made only when there is none.
void PartyModeService::TakeTheRoomAsHost() {
    std::string nextRoom;
    if (_roomCoordinator->TryGetNextRoom(nextRoom)) {
        _nextRoomId = nextRoom;
    } else {
        _nextRoomId = Guid::New().ToString();
        _roomCoordinator->PublishNextRoom(_nextRoomId);
    }
    _roomCoordinator->PublishGameMode(CurrentGameMode());
    // A player who was ready before becoming host gets no further ready change to react to, so the
    // start is triggered from here.
    if (_localReady) {
        TriggerGameStart();
    }
}

// Gives the master role back to the party's original host. Example: B is master, A is both
// original and current host and active in the room, so A receives it. If C has become current
// host, or A is inactive, B keeps it.
void PartyModeService::HandTheRoomToItsHost() {
    const std::string& host = _returnCoordinator->OriginalHostId();
    if (!_roomCoordinator->IsMaster() || host.empty() || host == LocalUserId() || host != _currentHostId) {
        return;
    }
    if (const auto player = _roomCoordinator->FindPlayer(host); player && !player->IsInactive) {
        _roomCoordinator->HandMasterTo(*player);
    }
}

// Copies the next room and the game mode from the room. A setting that has not been published
// leaves the local value as it is.
void PartyModeService::FollowHostRoomSettings() {
    std::string nextRoom;
    if (_roomCoordinator->TryGetNextRoom(nextRoom)) {
        _nextRoomId = nextRoom;
    }
    MultiplayerGameMode mode{};
    if (_roomCoordinator->TryGetGameMode(mode)) {
        SelectMode(mode);
    }
}

// Makes sure the client is in a room, joining only when it is disconnected. With a join already
// under way, the state goes from Connecting to InRoom and this returns true without a second
// attempt. Cancelling the party during the waits reaches the caller as an exception.
Task<bool> PartyModeService::EnsureRoomRoom(PartyErrorPhase errorPhase, bool canCreate) {
    const CancellationToken token = PartyToken();
    if (canCreate && _roomCoordinator->State() == ConnectionState::Disconnected) {
        co_await _roomCoordinator->WaitForRegionUpdate();
    }
    // The state is read again because another flow may have started connecting during the wait for
    // the region.
    if (_roomCoordinator->State() != ConnectionState::Disconnected) {
        co_await Wait::While([this] { return _roomCoordinator->State() == ConnectionState::Connecting; }, token);
        co_return _roomCoordinator->State() == ConnectionState::InRoom;
    }
    co_return co_await JoinRoomRoomAsync(token, errorPhase, std::nullopt, canCreate,
                                         PartyModeErrorHandler::JoinFallback::Home);
}

// Leaves the current party and builds a local one around the host's room. `_joiningAsGuestRoomId`
// names the newest join; a flow that finds another id there after an await has been replaced and
// stops.
Task<> PartyModeService::JoinPartyAsGuest(std::string hostUserId, std::string roomId, std::optional<std::string> region,
                                          std::optional<std::vector<std::string>> expectedUsers,
                                          PartyModeErrorHandler::JoinFallback fallback) {
    // Repeated requests for the same room are dropped, both while its join is running and once the
    // client is connected or connecting to it.
    if (_joiningAsGuestRoomId == roomId ||
        (_partyRoom == roomId && _roomCoordinator->State() != ConnectionState::Disconnected)) {
        co_return;
    }
    _joiningAsGuestRoomId = roomId;
    PartyModeButton::MarkIndicatorAsSeen();
    if (const auto& friends = _friends.TryGet(); friends && friends->TotalFriendsCount() > 0) {
        if (const auto permissions = ServiceController::TryGet<NotificationPermissionService>()) {
            permissions->TryRequestAuthorization({}, {});
        }
    }
    if (const auto& ui = _ui.TryGet()) {
        ui->CloseCurrentPopup();
    }
    // The old party is ended before the new host and room are set, so that its teardown does not
    // touch the new values.
    co_await DisbandParty();
    // Example: a join to R1 is waiting here when the player picks R2. The marker now reads R2, so
    // the R1 flow returns and leaves the rest to the newer one.
    if (_joiningAsGuestRoomId != roomId) {
        co_return;
    }
    try {
        SetCurrentHost(hostUserId);
        _returnCoordinator->SetOriginalHost(hostUserId);
        CreateParty();
        _partyRoom = roomId;
        if (region && !region->empty()) {
            _roomCoordinator->SetCustomRegion(*region);
        }
        SetInteractionsBlocked(true);
        co_await JoinAsGuestInLobbyAsync(hostUserId, roomId, std::move(expectedUsers), fallback);
    } catch (...) {
        // Clears the marker and unblocks the interface before passing the error on; otherwise a
        // failed join would leave the lobby blocked and later requests for this room ignored.
        FinishGuestJoin(roomId);
        throw;
    }
    FinishGuestJoin(roomId);
}

void PartyModeService::FinishGuestJoin(const std::string& roomId) {
    // A replaced flow no longer matches the marker, so it cannot unblock the interface while the
    // newer join still needs it blocked.
    if (_joiningAsGuestRoomId == roomId) {
        _joiningAsGuestRoomId.clear();
        SetInteractionsBlocked(false);
    }
}

// Opens the lobby screen, waits for its lock result, joins the room and settles who is host. The
// marker is compared again after the waits, since a newer join can take over during each of them.
Task<> PartyModeService::JoinAsGuestInLobbyAsync(std::string hostUserId, std::string roomId,
                                                 std::optional<std::vector<std::string>> expectedUsers,
                                                 PartyModeErrorHandler::JoinFallback fallback) {
    const Handle<PartyScreenView> screen = co_await OpenPartyScreenAsync(LifetimeToken(), hostUserId, false);
    if (!screen) {
        const auto& ui = _ui.TryGet();
        // Without a screen the new party is ended, but only if this join is still current and no
        // party screen is showing; otherwise the party belongs to another flow or is in use.
        if (_joiningAsGuestRoomId == roomId && _partyRoom == roomId &&
            !(ui && ui->TryGetCurrentScreen<PartyScreenView>())) {
            DisbandParty().Forget();
        }
        co_return;
    }
    if (!co_await WaitForLobbyRvLock(screen)) {
        co_return;
    }
    if (_joiningAsGuestRoomId != roomId) {
        co_return;
    }
    const bool joined =
        co_await JoinRoomRoomAsync(PartyToken(), PartyErrorPhase::GuestJoin, std::move(expectedUsers), false, fallback);
    if (!joined || _joiningAsGuestRoomId != roomId) {
        co_return;
    }
    UpdatePartyStatus();
    // Someone else holds the room, so there is a host to follow: take the host from the room and
    // report ready at once.
    if (!_roomCoordinator->IsMaster()) {
        SyncHostFromRoomRoom();
        SetMyselfReady(true);
        co_return;
    }
    // Alone in the room: the host may be on its way back in.
    _waitingForHostToSetMyselfReady = true;
    co_await Wait::UnscaledSeconds(TimeoutToJoinRoomForFriend, PartyToken());
    if (_joiningAsGuestRoomId != roomId || !_waitingForHostToSetMyselfReady) {
        co_return;
    }
    _waitingForHostToSetMyselfReady = false;
    if (_roomCoordinator->IsMaster()) {
        // The time has passed and the local player still holds the room, so the guest takes over
        // as host instead of waiting on.
        OnBecameHost();
    } else if (!_roomCoordinator->Client()) {
        PartyModeErrorHandler::HandleRoomError(PartyErrorCodes::SetMyselfReadyFailed, PartyErrorPhase::GuestJoin,
                                               DisconnectCause::None,
                                               "Failed to set myself ready after joining party.");
    }
}

Task<bool> PartyModeService::WaitForLobbyRvLock(Handle<PartyScreenView> screen) {
    // A missing screen gives false without awaiting, as the second operand is evaluated only for a
    // valid handle.
    co_return screen&& co_await screen->WaitForRvLockResult();
}

void PartyModeService::JoinFriendParty(const std::string& friendUserId, const std::string& roomId,
                                       std::optional<std::string> region) {
    JoinPartyAsGuest(friendUserId, roomId, std::move(region), std::nullopt, PartyModeErrorHandler::JoinFallback::Home)
        .Forget();
}

// Finds the region to connect to from the friend's activity status, and gives nothing if the
// friend is unknown or the region is empty. A status for another room is refused too: joining R1
// while the status says R2 would otherwise use R2's region.
std::optional<std::string> PartyModeService::FriendPartyRegion(const std::string& friendUserId,
                                                               const std::string& roomId) const {
    const auto& friends = _friends.TryGet();
    const auto* friendRecord = friends ? friends->GetFriend(friendUserId) : nullptr;
    if (!friendRecord) {
        return std::nullopt;
    }
    const PlayerActivityStatus status = PlayerActivityService::GetFriendStatus(friendRecord->Player);
    if (status.RoomId != roomId || status.Region.empty()) {
        return std::nullopt;
    }
    return status.Region;
}

// Joins a friend without a request where possible. A pending invitation for the room goes through
// the invite service; otherwise the version check chooses between joining, asking the host and
// showing the incompatibility popup.
Task<> PartyModeService::JoinFriendPartyDirect(std::string hostUserId, std::string roomId) {
    const auto& invites = _invites.TryGet();
    if (invites) {
        const auto& incoming = invites->IncomingInvites();
        const bool pending = std::ranges::any_of(incoming, [&](const Backend::RoomInvitesIncomingInvite& invite) {
            return invite.RoomId == roomId && invite.Status == Backend::InvitationStatus::Pending;
        });
        if (pending) {
            invites->RequestJoinParty(hostUserId, roomId).Forget();
            co_return;
        }
    }
    // Marks the newest direct join. A second tap on another room during the version check
    // overwrites it, and the older call then stops.
    _directJoinRoomId = roomId;
    // Without the invite service no check can be made, and the versions are taken as compatible.
    const PeerVersionCompatibility version =
        invites ? co_await invites->ForceCheckPeerVersion(hostUserId) : PeerVersionCompatibility::Compatible;
    if (_directJoinRoomId != roomId) {
        co_return;
    }
    if (version == PeerVersionCompatibility::Compatible) {
        MultiplayerTrackingHelper::TrackJoinRequestSent();
        co_await JoinPartyAsGuest(hostUserId, roomId, FriendPartyRegion(hostUserId, roomId), std::nullopt,
                                  PartyModeErrorHandler::JoinFallback::Home);
        // `JoinPartyAsGuest` returns no result, so success is read from the state: the party still
        // has this room and the client is in it.
        if (_partyRoom == roomId && _roomCoordinator->IsInRoom()) {
            MultiplayerTrackingHelper::TrackJoinRequestAccepted();
        }
    } else if (version == PeerVersionCompatibility::Unknown) {
        // Nobody can tell here: the host's own check decides.
        if (invites) {
            invites->RequestJoinParty(hostUserId, roomId).Forget();
        }
    } else if (invites) {
        invites->ShowIncompatiblePopup(version);
    }
}

Task<> PartyModeService::SendInviteAsync(std::string friendId) {
    // The friend counts as pending from here until the flow ends, which lets `IsInvitePending`
    // cover the time before the invite service knows of the invitation. The event is raised on
    // both changes.
    _invitesPreparing.insert(friendId);
    OnInviteRequestsUpdated.Raise();
    try {
        co_await SendInviteFlowAsync(friendId);
    } catch (const OperationCancelled&) {
    }
    _invitesPreparing.erase(friendId);
    OnInviteRequestsUpdated.Raise();
}

// Gets the party's room ready, then either accepts a join request the friend has already sent or
// sends an invitation. The region is awaited first because the invitation carries it.
Task<> PartyModeService::SendInviteFlowAsync(std::string friendId) {
    co_await _roomCoordinator->WaitForRegionUpdate();
    const auto& invites = _invites.TryGet();
    if (_partyRoom.empty()) {
        if (invites) {
            invites->NotifySendFailed();
        }
        co_return;
    }
    const std::string room = _partyRoom;
    // Entering the room takes time, and the party may have moved to another room meanwhile; an
    // invitation for the old one would lead the friend astray.
    if (!co_await EnsureRoomRoom(PartyErrorPhase::InviteSend, true) || _partyRoom != room) {
        co_return;
    }
    // A new invitation lifts an earlier kick. Otherwise the friend would enter the room and be
    // sent out again by the kick check in `JoinRoomRoomAsync`.
    _roomCoordinator->RemoveKick(friendId);
    if (!invites) {
        co_return;
    }
    const auto& requests = invites->IncomingJoinRequests();
    // If the friend has a pending request for this same room, accepting it replaces the
    // invitation, so the two do not cross. A request for another room, or one no longer pending,
    // does not match.
    const auto request = std::ranges::find_if(requests, [&](const Backend::RoomInvitesIncomingJoinRequest& entry) {
        return entry.RoomId == room && entry.Status == Backend::InvitationStatus::Pending && entry.Requester &&
               entry.Requester->Id == friendId;
    });
    if (request != requests.end()) {
        if (const auto notices = ServiceController::TryGet<LiveNotificationService>()) {
            notices->DismissForUser(friendId);
        }
        invites->AcceptJoinRequest(*request).Forget();
        co_return;
    }
    co_await invites->SendInvite(friendId, _roomCoordinator->Region(), room, IsCurrentHost());
}

bool PartyModeService::IsInvitePending(const std::string& userId) const {
    // A friend who took the invitation and is on his way is not asked again.
    if (_invitesPreparing.contains(userId) || Contains(_comingInvitees, userId)) {
        return true;
    }
    const auto& invites = _invites.TryGet();
    return invites && !_partyRoom.empty() && invites->IsInvitePending(userId, _partyRoom);
}

bool PartyModeService::CheckIfInviteeIsInTheRoom(const std::string& userId) const {
    return _roomCoordinator->IsPlayerActiveInRoom(userId);
}

void PartyModeService::HandleIncomingInviteAccepted(const Backend::RoomInvitesIncomingInvite& invite) {
    const std::string inviter = invite.Inviter ? invite.Inviter->Id : std::string();
    // The inviter is passed as an expected user of the room, and a failed join falls back to the
    // player's own lobby, where the other ways into a party use the home fallback.
    JoinPartyAsGuest(inviter, invite.RoomId, invite.Region, std::vector<std::string>{inviter},
                     PartyModeErrorHandler::JoinFallback::OwnLobby)
        .Forget();
}

void PartyModeService::HandleJoinRequestAccepted(const Backend::RoomInvitesOutgoingJoinRequest& request) {
    const std::string host = request.Friend ? request.Friend->Id : std::string();
    JoinFriendParty(host, request.RoomId, FriendPartyRegion(host, request.RoomId));
}

void PartyModeService::HandleJoinRequestRejected(const Backend::RoomInvitesOutgoingJoinRequest& request) {
    if (request.Status == Backend::InvitationStatus::RoomFull) {
        ShowToast("Multiplayer/pa_party_full", "Party already full");
    } else {
        ShowToast("Multiplayer/pa_join_request_declined", "Join request declined");
    }
}

void PartyModeService::HandleFriendAcceptedMyInvite(const Backend::RoomInvitesOutgoingInvite& invite) {
    // An answer to an invitation from an earlier party is ignored, as is one that comes when there
    // is no room.
    if (invite.RoomId != _partyRoom || _partyRoom.empty()) {
        return;
    }
    const std::string invitee = invite.Invitee ? invite.Invitee->Id : std::string();
    // Two tasks run side by side: the first marks the friend as on the way, the second makes sure
    // this player is in the room and adds the friend once present.
    ExpectInviteeAsync(invitee).Forget();
    AddInviteeAsync(invitee).Forget();
}

std::vector<std::string> PartyModeService::ComingInvitees() const {
    return _comingInvitees;
}

// Keeps an accepted friend in `_comingInvitees` until he joins the party, is removed from the list
// or the time runs out. Empty ids, current members and friends already listed are skipped, so no
// id is entered twice.
Task<> PartyModeService::ExpectInviteeAsync(std::string inviteeId) {
    if (inviteeId.empty() || Contains(_playersInParty, inviteeId) || Contains(_comingInvitees, inviteeId)) {
        co_return;
    }
    _comingInvitees.push_back(inviteeId);
    OnPedestalsRefreshRequested.Raise();
    const std::string room = _partyRoom;
    try {
        const float until = Time::UnscaledNow() + ComingInviteeSeconds;
        co_await Wait::Until(
            [this, inviteeId, until] {
                return !Contains(_comingInvitees, inviteeId) || Contains(_playersInParty, inviteeId) ||
                       Time::UnscaledNow() >= until;
            },
            PartyToken());
    } catch (const OperationCancelled&) {
    }
    // If `ForgetComingInvitees` has already emptied the list, nothing is erased and the refresh it
    // raised is not repeated. The room check avoids a refresh for a party that has since changed.
    if (std::erase(_comingInvitees, inviteeId) > 0 && _partyRoom == room) {
        OnPedestalsRefreshRequested.Raise();
    }
}

// Emptying the list also ends the waits in `ExpectInviteeAsync`, whose condition looks for the
// friend in it.
void PartyModeService::ForgetComingInvitees() {
    if (!_comingInvitees.empty()) {
        _comingInvitees.clear();
        OnPedestalsRefreshRequested.Raise();
    }
}

// Enters the room if this client is disconnected, lets a running connection settle, then adds the
// friend if he is active there. A friend who is still absent after the wait is not added, and no
// error is shown.
Task<> PartyModeService::AddInviteeAsync(std::string inviteeId) {
    const CancellationToken token = PartyToken();
    try {
        if (_roomCoordinator->State() == ConnectionState::Disconnected &&
            !co_await JoinRoomRoomAsync(token, PartyErrorPhase::InviteAccept, std::nullopt, false,
                                        PartyModeErrorHandler::JoinFallback::Home)) {
            co_return;
        }
        co_await Wait::While([this] { return _roomCoordinator->State() == ConnectionState::Connecting; }, token);
        if (_roomCoordinator->State() != ConnectionState::InRoom) {
            PartyModeErrorHandler::HandleRoomError(
                PartyErrorCodes::InvalidConnectionState, PartyErrorPhase::InviteAccept, DisconnectCause::None,
                fmt::format("Expected to be in State: {} but was: {}.", Enum::Name(ConnectionState::InRoom),
                            Enum::Name(_roomCoordinator->State())));
            co_return;
        }
        if (!CheckIfInviteeIsInTheRoom(inviteeId)) {
            // One fixed wait followed by one more check, not a poll: a friend who arrives early is
            // still added here only after the full time.
            co_await Wait::UnscaledSeconds(TimeoutToJoinRoomForFriend, token);
        }
        if (CheckIfInviteeIsInTheRoom(inviteeId)) {
            AddPlayerToParty(inviteeId);
        }
    } catch (const OperationCancelled&) {
    }
}

} // namespace Corvel
