// After a party match: back to the lobby over home, in the room that the host named for the next game, waiting for
// the players of the last one.
#include "online/party/PartyModeService.h"

#include "engine/async/Waits.h"
#include "engine/data/codec/Guid.h"
#include "engine/runtime/Time.h"
#include "meta/home/HomeScreenView.h"
#include "online/lobby/PartyScreenView.h"
#include "online/party/PartyReturnCoordinator.h"
#include "online/party/PartyRoomCoordinator.h"
#include "ui/framework/UIController.h"

namespace Corvel {

void PartyModeService::HandleGameModeChanged(GameMode mode) {
    const GameMode previous = std::exchange(_lastGameMode, mode);
    // A party match that ended by itself leaves its party in place; one the player left has disbanded it.
    if (previous == GameMode::PartyMode && mode != GameMode::PartyMode && !_partyRoom.empty()) {
        ReturnAfterMatchAsync().Forget();
    }
}

Task<> PartyModeService::ReturnAfterMatchAsync() {
    // The default mode opens home as it comes in; the lobby goes over it once it is there.
    const auto& ui = _ui.TryGet();
    co_await Wait::Until([ui] { return !ui || static_cast<bool>(ui->TryGetCurrentScreen<HomeScreenView>()); },
                         LifetimeToken());
    if (!_partyRoom.empty()) {
        co_await RecreateRoomAsync();
    }
}

void PartyModeService::RecreateRoom() {
    RecreateRoomAsync().Forget();
}

Task<> PartyModeService::RecreateRoomAsync() {
    const std::vector<std::string> members = _playersInParty;
    if (PartyReturnCoordinator::HasBetweenGamesReturnTimedOut(static_cast<int>(members.size()))) {
        OnLobbyClosed();
        ShowToast("Multiplayer/pa_party_not_found", "Oops! Party no longer available.");
        co_return;
    }
    const bool rejoins = members.size() >= 2 && !_nextRoomId.empty();
    if (rejoins) {
        SetInteractionsBlocked(true);
        SetConnectingToLobby(true);
    }
    try {
        std::vector<std::string> previous;
        for (const auto& id : members) {
            if (id != LocalUserId()) {
                previous.push_back(id);
            }
        }
        _returnCoordinator->ClearExpectedPlayers();
        ExpectPlayers(previous);
        const std::string room = _partyRoom;
        const Handle<PartyScreenView> screen = co_await OpenPartyScreenAsync(LifetimeToken(), std::string(), false);
        if (screen && _partyRoom == room) {
            co_await ReopenPartyAsync(previous, rejoins);
        } else {
            _nextRoomId.clear();
            const auto& ui = _ui.TryGet();
            if (_partyRoom == room && !(ui && ui->TryGetCurrentScreen<PartyScreenView>())) {
                co_await DisbandParty();
            }
        }
    } catch (const OperationCancelled&) {
    }
    SetInteractionsBlocked(false);
    SetConnectingToLobby(false);
}

void PartyModeService::ExpectPlayers(const std::vector<std::string>& userIds) {
    for (const auto& id : userIds) {
        _returnCoordinator->AddExpectedPlayer(id, Time::SinceStartup());
    }
}

Task<> PartyModeService::ReopenPartyAsync(std::vector<std::string> previous, bool rejoins) {
    const std::string host = _currentHostId;
    const std::string nextRoom = std::exchange(_nextRoomId, std::string());
    // Friends go on reading this player as between games, as the match's end told them: a master who read "Online"
    // here would give him up, and a host given up would leave his party to whoever made the next room.
    co_await DisbandParty(/*backHome=*/!rejoins);
    SetCurrentHost(host.empty() ? LocalUserId() : host);
    CreateParty();
    ExpectPlayers(previous);
    if (!rejoins) {
        _partyRoom = Guid::New().ToString();
        UpdatePartyStatus();
        co_return;
    }
    _partyRoom = nextRoom;
    UpdatePartyStatus();
    if (!co_await JoinRoomRoomAsync(PartyToken(), PartyErrorPhase::ReturnFromMatch, std::nullopt, true,
                                    PartyModeErrorHandler::JoinFallback::Home)) {
        co_return;
    }
    SetPlayersInPartyToActualOnesInTheRoom();
    ExpectPreviousPlayersBack(previous);
    SyncHostFromRoomRoom();
    UpdatePartyStatus();
    OnPedestalsRefreshRequested.Raise();
    EnsureExpectedPlayersPoll();
    SetMyselfReady(false);
}

void PartyModeService::ExpectPreviousPlayersBack(const std::vector<std::string>& previous) {
    _returnCoordinator->ClearExpectedPlayers();
    const auto pending = _roomCoordinator->GetPendingRemovedList();
    const bool isMaster = _roomCoordinator->IsMaster();
    std::vector<std::string> givenUp;
    for (const auto& id : previous) {
        if (Contains(_playersInParty, id) || Contains(pending, id)) {
            continue;
        }
        // The party's host is given up by the poll, not on a reading taken as this player arrived: he may have read
        // "Online" for a moment on his own way back, and given up he would leave the party to this player.
        if (isMaster && id != _returnCoordinator->OriginalHostId() &&
            _returnCoordinator->ShouldRemoveExpectedPlayerForActivity(id)) {
            givenUp.push_back(id);
        } else {
            _returnCoordinator->AddExpectedPlayer(id, Time::SinceStartup());
        }
    }
    if (isMaster && !givenUp.empty()) {
        _roomCoordinator->AddPendingRemoved(givenUp);
    }
    RepublishExpectedUsers();
    OnPlayersInPartyUpdated.Raise();
}

Task<> PartyModeService::ReturnToLobbyScreenAsync(CancellationToken token) {
    co_await OpenPartyScreenAsync(std::move(token), std::string(), false);
}

} // namespace Corvel
