/*
 * Keeps one party from the opening of its lobby to its disbanding: members, host, the local ready
 * flag and the room id. Events from the room, the invites and the mode selector arrive in
 * handlers, which change this shared state and then raise the service's own events. The room's
 * master and the party's host are separate roles: while the original host is expected back,
 * another member may be master without becoming host. Expected players keep their seats until they
 * return or are given up. CreateParty makes the party's cancellation source, and DisbandParty
 * cancels it.
 */
#include "online/party/PartyModeService.h"

#include "appservices/localization/LanguageManager.h"
#include "appservices/notifications/NotificationPermissionService.h"
#include "core/lifecycle/AppLifecycleService.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/GameMode.h"
#include "engine/async/Waits.h"
#include "engine/data/FormatText.h"
#include "engine/data/codec/Guid.h"
#include "engine/runtime/Time.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameManager.h"
#include "meta/home/HomeController.h"
#include "meta/home/HomeScreenView.h"
#include "online/lobby/PartyModeButton.h"
#include "online/lobby/PartyScreenView.h"
#include "online/lobby/RoomInviteService.h"
#include "online/lobby/modes/PartyModeSelector.h"
#include "online/lobby/modes/PartyModeTheme.h"
#include "online/lobby/pedestals/Silhouettes.h"
#include "online/party/GameModeConfig.h"
#include "online/party/GameModeUtils.h"
#include "online/party/PartyReturnCoordinator.h"
#include "online/party/PartyRoomCoordinator.h"
#include "online/party/VovedAdezidConfig.h"
#include "online/party/settings/PartyBotFiller.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "social/friends/FriendsService.h"
#include "social/player/PlayerActivityService.h"
#include "social/session/NakamaService.h"
#include "ui/framework/UIController.h"
#include "ui/toasts/ToastController.h"

#include <algorithm>

namespace Corvel {
namespace {

/// The player's id while no backend knows it: a party of one needs somebody to host it.
constexpr const char* OfflineUserId = "local";
constexpr const char* PresenceMode = "VovedAdezid";
constexpr int ToastSortingOrder = 100;

} // namespace

void PartyModeService::ShowToast(const char* key, const char* fallback) {
    if (const auto toasts = ServiceController::TryGet<ToastController>()) {
        toasts->ShowLocalizedToast(key, fallback, 0.f, ToastSortingOrder);
    }
}

bool PartyModeService::Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::ranges::find(ids, id) != ids.end();
}

// The optional is emptied before Cancel runs, so code that reacts to the cancellation already
// finds no source and cannot cancel it twice. With an empty optional the call does nothing.
void PartyModeService::CancelSource(std::optional<CancellationSource>& source) {
    if (auto taken = std::exchange(source, std::nullopt)) {
        taken->Cancel();
    }
}

PartyModeService::PartyModeService() = default;
PartyModeService::~PartyModeService() = default;

// The result is never empty: without the service, or while it has no id, the offline id is
// returned. A party of one can therefore always name its host.
std::string PartyModeService::LocalUserId() const {
    const auto& nakama = _nakama.TryGet();
    const std::string id = nakama ? nakama->UserId() : std::string();
    return id.empty() ? std::string(OfflineUserId) : id;
}

void PartyModeService::OnServiceInitialize() {
    // A second run would subscribe the handlers again and replace both coordinators, losing the
    // room and the returning players they track.
    if (_initialized) {
        return;
    }
    _initialized = true;
    if (const auto& lifecycle = _lifecycle.TryGet()) {
        lifecycle->OnPauseChanged.Subscribe(this, &PartyModeService::HandlePauseChanged);
    }
    if (const auto& invites = _invites.TryGet()) {
        invites->OnFriendAcceptedMyInvite.Subscribe(this, &PartyModeService::HandleFriendAcceptedMyInvite);
        invites->OnIncomingInviteAccepted.Subscribe(this, &PartyModeService::HandleIncomingInviteAccepted);
        invites->OnJoinRequestAccepted.Subscribe(this, &PartyModeService::HandleJoinRequestAccepted);
        invites->OnJoinRequestRejected.Subscribe(this, &PartyModeService::HandleJoinRequestRejected);
    }
    _roomCoordinator = MakeRef<PartyRoomCoordinator>();
    _returnCoordinator = MakeRef<PartyReturnCoordinator>();
    auto& room = *_roomCoordinator;
    room.OnClientDisconnected.Subscribe(this, &PartyModeService::HandleRoomDisconnected);
    room.OnPlayerEnteredRoomReceived.Subscribe(this, &PartyModeService::HandlePlayerEnteredRoom);
    room.OnPlayerLeftRoomReceived.Subscribe(this, &PartyModeService::HandlePlayerLeftRoom);
    room.OnKickSignalReceived.Subscribe(this, &PartyModeService::HandleKickSignal);
    room.OnStartSignalReceived.Subscribe(this, &PartyModeService::HandleStartSignal);
    room.OnLoadSimulationSignalReceived.Subscribe(this, &PartyModeService::HandleLoadSimulationSignal);
    room.OnBotsUpdated.Subscribe(this, &PartyModeService::HandleBotsUpdated);
    room.OnNextRoomUpdated.Subscribe(this, &PartyModeService::HandleNextRoomUpdated);
    room.OnReadyPingSignalReceived.Subscribe(this, &PartyModeService::HandleReadyPing);
    room.OnPendingRemovedSignalReceived.Subscribe(this, &PartyModeService::HandlePendingRemoved);
    room.OnRoomPropertiesUpdated.Subscribe(this, &PartyModeService::HandleRoomPropertiesUpdated);
    room.OnPlayerReadyChanged.Subscribe(this, &PartyModeService::HandlePlayerReadyChanged);
    room.OnPlayerVisualPropertiesChanged.Subscribe(this, &PartyModeService::HandlePlayerVisualPropertiesChanged);
    room.OnMasterClientSwitchedReceived.Subscribe(this, &PartyModeService::HandleMasterClientSwitched);
    room.OnGameModeUpdated.Subscribe(this, &PartyModeService::HandleGameModeUpdated);
    // Initialize comes after the subscriptions, so an event raised while the coordinator starts up
    // already finds its handler.
    room.Initialize();
    SubscribeToModeSelector();
    if (const auto& games = _games.TryGet()) {
        _lastGameMode = games->CurrentGameMode();
        games->GameModeChanged.Subscribe(this, &PartyModeService::HandleGameModeChanged);
    }
    _botFiller->OnBotAdded.Subscribe(this, &PartyModeService::ForwardBotAdded);
    SelectMode(GameModeUtils::GetDefaultGameMode());
}

void PartyModeService::OnDispose() {
    if (const auto& lifecycle = _lifecycle.TryGet()) {
        lifecycle->OnPauseChanged.Unsubscribe(this, &PartyModeService::HandlePauseChanged);
    }
    if (const auto& invites = _invites.TryGet()) {
        invites->OnFriendAcceptedMyInvite.Unsubscribe(this, &PartyModeService::HandleFriendAcceptedMyInvite);
        invites->OnIncomingInviteAccepted.Unsubscribe(this, &PartyModeService::HandleIncomingInviteAccepted);
        invites->OnJoinRequestAccepted.Unsubscribe(this, &PartyModeService::HandleJoinRequestAccepted);
        invites->OnJoinRequestRejected.Unsubscribe(this, &PartyModeService::HandleJoinRequestRejected);
    }
    if (_roomCoordinator) {
        _roomCoordinator->Dispose();
    }
    if (const auto& selector = _modeSelector.TryGet()) {
        selector->OnGameModeChanged.Unsubscribe(this, &PartyModeService::HandleModeSelected);
    }
    if (const auto& games = _games.TryGet()) {
        games->GameModeChanged.Unsubscribe(this, &PartyModeService::HandleGameModeChanged);
    }
    if (_botFiller) {
        _botFiller->Dispose();
    }
    StartConfirmationProvider = nullptr;
}

void PartyModeService::SubscribeToModeSelector() {
    const auto& selector = _modeSelector.TryGet();
    // May be called repeatedly, since the selector can turn up after initialization. The
    // remembered selector prevents a second subscription, which would make HandleModeSelected run
    // twice for each change.
    if (!selector || _subscribedSelector == selector) {
        return;
    }
    selector->OnGameModeChanged.Subscribe(this, &PartyModeService::HandleModeSelected);
    _subscribedSelector = selector;
}

void PartyModeService::ForwardBotAdded(const Simulation::BotInfo& bot) {
    OnBotAddedToParty.Raise(bot);
}

// The lobby.

void PartyModeService::CreateParty() {
    _directJoinRoomId.clear();
    // A wait for an absent host ends with the party that waited.
    _waitingForHostToSetMyselfReady = false;
    // PartyToken returns a cancelled token while there is no source, so without this line the
    // waits of the new party would end at once.
    _partyTokenSource.emplace();
    _playersInParty.clear();
    _botFiller->Clear();
    _returnCoordinator->ClearExpectedPlayers();
    ClearTeamBattleSeats();
    _localReady = false;
    _playersInParty.push_back(LocalUserId());
    EnsureSelectedModeAvailable();
}

void PartyModeService::EnsureSelectedModeAvailable() {
    // A guest in a room follows the host's mode, even one that is not enabled here. Only a host,
    // or a player outside a room, falls back to the default mode.
    if (_roomCoordinator->IsInRoom() && !IsCurrentHost()) {
        return;
    }
    std::vector<const GameModeConfig*> enabled;
    GameModeUtils::FillEnabledModesByPriority(enabled);
    const auto mode = CurrentGameMode();
    if (!std::ranges::any_of(enabled, [mode](const GameModeConfig* config) { return config->GameMode == mode; })) {
        SelectMode(GameModeUtils::GetDefaultGameMode());
    }
}

MultiplayerGameMode PartyModeService::CurrentGameMode() const {
    const auto& selector = _modeSelector.TryGet();
    return selector ? selector->CurrentGameMode() : _selectedMode;
}

void PartyModeService::SelectMode(MultiplayerGameMode mode) {
    _selectedMode = mode;
    // Subscribing before Select lets HandleModeSelected hear this very change. For a host in a
    // room that handler also publishes the mode.
    SubscribeToModeSelector();
    if (const auto& selector = _modeSelector.TryGet()) {
        selector->Select(mode);
    }
}

void PartyModeService::OpenLobby(bool openInvites) {
    const auto& nakama = _nakama.TryGet();
    // Without any backend configured, the lobby is a party of one with bots; a configured one must answer.
    if (NakamaService::IsServerConfigured() && (!nakama || !nakama->IsAvailable())) {
        PartyModeErrorHandler::HandleRoomError(PartyErrorCodes::NakamaUnavailable, PartyErrorPhase::LobbyOpen,
                                               DisconnectCause::None,
                                               "Nakama not available when trying to open lobby.");
        return;
    }
    if (const auto& friends = _friends.TryGet(); friends && friends->TotalFriendsCount() > 0) {
        if (const auto permissions = ServiceController::TryGet<NotificationPermissionService>()) {
            permissions->TryRequestAuthorization({}, {});
        }
    }
    // The id has to be set before the party opens: OpenHostLobbyAsync copies it to recognise its
    // own party, and UpdatePartyStatus does nothing while it is empty.
    _partyRoom = Guid::New().ToString();
    _openInvites = openInvites;
    OpenPartyAsHost();
    OnPlayerOpenedLobby.Raise();
}

void PartyModeService::OpenPartyAsHost() {
    PartyModeButton::MarkIndicatorAsSeen();
    // The host is set first because later steps ask IsCurrentHost: the publishing of a changed
    // mode within CreateParty and the region update within OpenPartyScreenAsync.
    SetCurrentHost(LocalUserId());
    _returnCoordinator->SetOriginalHost(LocalUserId());
    CreateParty();
    SetInteractionsBlocked(false);
    OpenHostLobbyAsync().Forget();
    UpdatePartyStatus();
}

Task<> PartyModeService::OpenHostLobbyAsync() {
    // The copy shows after the wait whether this is still the same party. If the player has
    // meanwhile opened another lobby, the ids differ and the failed opening must not disband the
    // new party. Joining someone as a guest, or a party screen that stands anyway, also prevents
    // the disbanding.
    const std::string room = _partyRoom;
    const bool opened = static_cast<bool>(co_await OpenPartyScreenAsync(LifetimeToken(), std::string(), _openInvites));
    if (!opened && _partyRoom == room && _joiningAsGuestRoomId.empty()) {
        const auto& ui = _ui.TryGet();
        if (!ui || !ui->TryGetCurrentScreen<PartyScreenView>()) {
            DisbandParty().Forget();
        }
    }
}

Task<Handle<PartyScreenView>>
PartyModeService::OpenPartyScreenAsync(CancellationToken token, std::string pendingJoinFriendId, bool openInvites) {
    Task<> regionUpdate;
    // Read once, so that the wait at the end matches the start of the region update even if the
    // host changes while the screen opens. Starting the update first lets it overlap with the
    // opening of the screen.
    const bool host = IsCurrentHost();
    if (host) {
        regionUpdate = _roomCoordinator->StartRegionUpdate();
    }
    const auto& ui = _ui.TryGet();
    if (!ui) {
        co_return Handle<PartyScreenView>();
    }
    // Joining a friend from one's own lobby keeps that lobby: it only makes room for the host.
    Handle<PartyScreenView> screen = ui->TryGetCurrentScreen<PartyScreenView>();
    if (screen) {
        if (!pendingJoinFriendId.empty()) {
            screen->AssignPedestalForUser(pendingJoinFriendId);
        }
    } else {
        PartyScreenData data;
        data.PendingJoinFriendId = std::move(pendingJoinFriendId);
        data.OpenInvites = openInvites;
        screen = co_await ui->OpenScreen<PartyScreenView>(token, std::move(data));
    }
    if (host) {
        co_await _roomCoordinator->WaitForRegionUpdate();
    }
    co_return screen;
}

void PartyModeService::OnLobbyClosed() {
    DisbandParty().Forget();
    OpenHome();
    ResetRefreshIntervals();
}

void PartyModeService::OpenHome() {
    // A party found gone on the way back from a match is left at the home that already stands.
    if (const auto& ui = _ui.TryGet(); ui && ui->TryGetCurrentScreen<HomeScreenView>()) {
        return;
    }
    if (const auto home = ServiceController::TryGet<HomeController>()) {
        home->Open(HomeOpeningOrigin::PartyMode);
    }
}

void PartyModeService::ResetRefreshIntervals() {
    if (const auto& friends = _friends.TryGet()) {
        friends->ResetRefreshInterval();
    }
    if (const auto& invites = _invites.TryGet()) {
        invites->ResetRefreshInterval();
    }
}

Task<> PartyModeService::DisbandParty(bool backHome) {
    try {
        // The room is closed only by a host who is alone and expects nobody back; otherwise the
        // others can go on using it. The test must come before the lists are cleared, or it would
        // pass for any host.
        if (IsCurrentHost() && _playersInParty.size() < 2 && ExpectedReturningPlayers().empty()) {
            _roomCoordinator->SetRoomOpen(false);
        }
        _playersInParty.clear();
        _comingInvitees.clear();
        _botFiller->Clear();
        // The previous players' looks stay: the next lobby shows them on the pedestals of those expected back.
        _returnCoordinator->ClearExpectedPlayers();
        SilhouetteCamera::ClearPrewarm();
        _localReady = false;
        // The member is emptied at once, so IsLobbyLive turns false and UpdatePartyStatus stops
        // publishing, while the copy still tells which room's invites to cancel.
        const std::string room = std::exchange(_partyRoom, std::string());
        if (!room.empty()) {
            if (const auto& invites = _invites.TryGet()) {
                invites->CancelAllPendingInvites(room).Forget();
            }
        }
        CancelSource(_partyTokenSource);
        CancelStart();
        // The callbacks go before the disconnect, so that this deliberate departure is not handled
        // as a lost connection.
        if (_roomCoordinator->Client()) {
            _roomCoordinator->UnregisterRoomCallbacks();
            co_await _roomCoordinator->Disconnect();
        }
        if (const auto& activity = _activity.TryGet(); activity && backHome) {
            activity->SetStatus(PlayerActivityStatus::CreateOnline());
        }
    } catch (const OperationCancelled&) {
        // Cancellation is passed on to whoever awaits the task. Other failures are logged and
        // swallowed, since the callers here forget the task and nobody would receive them.
        throw;
    } catch (const std::exception& failure) {
        VandorLogger::LogError(std::string("exception on Disband: ") + failure.what(), LogCategory::Multiplayer);
    }
}

void PartyModeService::ForceClosePartyMode(bool showError) {
    Sdk::QuorvinTallix::LogCrashReportingMessage("Closing party mode: " + std::string(showError ? "with" : "without") +
                                                 " an error");
    DisbandParty().Forget();
    ResetRefreshIntervals();
    const auto games = ServiceController::TryGet<GameManager>();
    if (!games) {
        return;
    }
    games->SetGameModeWithTransition(GameMode::Default, WhileAlive(this, [showError] {
                                         if (showError) {
                                             ShowToast("Multiplayer/pa_connection_error", "Connection error");
                                         }
                                     }));
}

// Members and host.

bool PartyModeService::HasPartySeatFor(const std::string& userId) const {
    if (userId.empty()) {
        return false;
    }
    // Members and expected players have a seat by right, so the count below is made only for
    // newcomers.
    if (Contains(_playersInParty, userId) || _returnCoordinator->IsExpected(userId)) {
        return true;
    }
    // An expected player who is already a member is not counted twice. If MaxPartySize were 4, two
    // members and one absent expected player would make 3, leaving room for a newcomer; with two
    // absent players, 4 < 4 fails.
    const auto expectedOutside = std::ranges::count_if(
        ExpectedReturningPlayers(), [&](const std::string& id) { return !Contains(_playersInParty, id); });
    return std::ssize(_playersInParty) + expectedOutside < MaxPartySize;
}

bool PartyModeService::IsTurnedAway(const std::string& userId) const {
    // Membership is tested first, so a seated player is not turned away even with a kick on
    // record. For others, the local memory, the room's kick list or a full party is enough.
    return !Contains(_playersInParty, userId) &&
           (Contains(_kickedHere, userId) || _roomCoordinator->IsKicked(userId) || !HasPartySeatFor(userId));
}

int PartyModeService::VisibleBotCount() const {
    // Were LobbySeats 4, a party of 3 would show 1 bot and a party of 5 would show 0 rather than
    // -1.
    return std::max(0, LobbySeats - static_cast<int>(_playersInParty.size()));
}

int PartyModeService::MatchPlayers() const {
    return HostOwnedSettings.TotalPlayers < 1 ? LobbySeats : HostOwnedSettings.TotalPlayers;
}

bool PartyModeService::IsCurrentHost() const {
    return !_currentHostId.empty() && _currentHostId == LocalUserId();
}

bool PartyModeService::IsLobbyLive() const {
    const auto games = ServiceController::TryGet<GameManager>();
    // A party keeps its room id during a match, so the id alone does not mean that the lobby is in
    // use. Without a GameManager no match is assumed.
    return !_partyRoom.empty() && !(games && games->CurrentGameMode() == GameMode::PartyMode);
}

CancellationToken PartyModeService::PartyToken() const {
    // Without a party the token is already cancelled, so a wait started too late ends at once
    // instead of outliving the party.
    return _partyTokenSource ? _partyTokenSource->Token() : CancellationToken::Cancelled();
}

bool PartyModeService::CanKickExpectedPlayers() const {
    return IsCurrentHost() && !_returnCoordinator->IsOriginalHostExpected();
}

const std::vector<std::string>& PartyModeService::ExpectedReturningPlayers() const {
    return _returnCoordinator->ExpectedReturningPlayers();
}

std::vector<std::string> PartyModeService::AwaitedReturningPlayers() const {
    std::vector<std::string> awaited;
    for (const std::string& userId : ExpectedReturningPlayers()) {
        // A player who is listed in the room but inactive has dropped the connection and is left
        // out. One who is not in the room yet is still on the way and stays in the result.
        const bool dropped = _roomCoordinator->IsUserInRoom(userId) && !_roomCoordinator->IsPlayerActiveInRoom(userId);
        if (!dropped) {
            awaited.push_back(userId);
        }
    }
    return awaited;
}

bool PartyModeService::TryGetCachedPreviousPlayerData(const std::string& userId, PartyPreviousPlayerData& data) const {
    return _returnCoordinator->TryGetCachedPreviousPlayerData(userId, data);
}

void PartyModeService::AddPlayerToParty(const std::string& userId) {
    if (Contains(_playersInParty, userId)) {
        return;
    }
    // The lists are changed before the events go out, so listeners see the new member. A duplicate
    // has already returned above, and the local player's own arrival raises no joined event.
    _playersInParty.push_back(userId);
    std::erase(_comingInvitees, userId);
    OnPlayersInPartyUpdated.Raise();
    if (userId != LocalUserId()) {
        OnPlayerJoinedParty.Raise(userId);
    }
    UpdatePartyStatus();
}

void PartyModeService::RemovePlayerFromParty(const std::string& userId) {
    if (std::erase(_playersInParty, userId) == 0) {
        return;
    }
    OnPlayerLeftParty.Raise(userId);
    OnPlayersInPartyUpdated.Raise();
    UpdatePartyStatus();
}

void PartyModeService::SetPlayersInPartyToActualOnesInTheRoom() {
    const auto oldCount = _playersInParty.size();
    _playersInParty.clear();
    if (_roomCoordinator->IsInRoom()) {
        FallbackScript scripts = FallbackScript::None;
        for (const RoomPlayer& player : _roomCoordinator->GetActivePlayersSortedByActorNumberExcludingKicked()) {
            _playersInParty.push_back(player.UserId);
            scripts = FallbackScriptDetector::Detect(player.Nickname, scripts);
        }
        WarmUpFonts(scripts);
        // A copy, because TryGetMasterUserId writes into it: when the known host is not among the
        // active members, the master leads the list without becoming _currentHostId.
        std::string hostId = _currentHostId;
        if (!Contains(_playersInParty, hostId)) {
            _roomCoordinator->TryGetMasterUserId(hostId);
        }
        if (const auto found = std::ranges::find(_playersInParty, hostId); found != _playersInParty.end()) {
            // Moves the host to the front and keeps the others in order: A, B, Host, C becomes
            // Host, A, B, C.
            std::rotate(_playersInParty.begin(), found, found + 1);
        }
    } else {
        _playersInParty.push_back(LocalUserId());
    }
    if (_playersInParty.size() != oldCount) {
        OnPlayersInPartyUpdated.Raise();
    }
}

bool PartyModeService::MoveHostToFront() {
    const auto found = std::ranges::find(_playersInParty, _currentHostId);
    if (found == _playersInParty.end() || found == _playersInParty.begin()) {
        return false;
    }
    std::rotate(_playersInParty.begin(), found, found + 1);
    return true;
}

void PartyModeService::SetCurrentHost(const std::string& userId) {
    if (_currentHostId == userId) {
        return;
    }
    // The field is set before anything else because IsCurrentHost reads it. The early return above
    // keeps OnHostChanged from being raised for a host who was host already.
    _currentHostId = userId;
    if (IsCurrentHost()) {
        PartyModeDiscovery::MarkPicked(CurrentGameMode());
    }
    if (IsLobbyLive() && _roomCoordinator->IsInRoom()) {
        UpdatePartyStatus();
    }
    OnHostChanged.Raise();
}

void PartyModeService::OnBecameHost() {
    const bool wasHost = IsCurrentHost();
    _roomCoordinator->ClearExpectedUsers();
    RepublishExpectedUsers();
    _nextRoomId = Guid::New().ToString();
    _roomCoordinator->PublishNextRoom(_nextRoomId);
    // Must precede the mode check below: in a room, EnsureSelectedModeAvailable returns early for
    // anyone who is not host. The mode is published after that check, so that the room receives
    // the one finally chosen.
    SetCurrentHost(LocalUserId());
    if (!wasHost) {
        TellBecameHostAsync().Forget();
    }
    EnsureSelectedModeAvailable();
    _roomCoordinator->PublishGameMode(CurrentGameMode());
    SetMyselfReady(false);
}

Task<> PartyModeService::TellBecameHostAsync() {
    co_await Wait::UnscaledSeconds(NewHostToastDelay, PartyToken());
    // The wait is long enough for things to change, so the role and the room are checked again.
    // While a lobby reconnect is running the message is withheld. If the party is disbanded, its
    // token ends the wait.
    if (IsCurrentHost() && _roomCoordinator->IsInRoom() && !_lobbyReconnectCts) {
        ShowToast("Multiplayer/pa_new_host", "");
    }
}

bool PartyModeService::IsOriginalHostExpectedBack() const {
    return _returnCoordinator->IsOriginalHostExpected();
}

void PartyModeService::HandleMasterClientSwitched(const RoomPlayer& master) {
    const bool wasHost = IsCurrentHost();
    const bool masterIsMe = master.UserId == LocalUserId();
    // While the original host is expected back, a new master holds only the room and the party's
    // host stays as it is. A host who is not the new master loses the ready state in either case.
    if (IsOriginalHostExpectedBack()) {
        if (wasHost && !masterIsMe) {
            SetMyselfReady(false);
        }
    } else if (masterIsMe && !wasHost) {
        OnBecameHost();
    } else {
        SetCurrentHost(master.UserId);
        if (wasHost && !masterIsMe) {
            SetMyselfReady(false);
        }
    }
    // The room service tells every hand-over, also one to the member who holds the room already.
    const bool tookTheRoom = masterIsMe && !std::exchange(_holdsTheRoom, masterIsMe);
    if (tookTheRoom && wasHost) {
        TakeTheRoomAsHost();
    }
    // The local player had asked to be ready while the host was away. Now that another member is
    // master, the stored wish is carried out once; the flag is cleared first so that it cannot
    // repeat.
    if (!masterIsMe && _waitingForHostToSetMyselfReady) {
        _waitingForHostToSetMyselfReady = false;
        SetMyselfReady(true);
    }
    if (MoveHostToFront()) {
        OnPlayersInPartyUpdated.Raise();
    }
    OnPedestalsRefreshRequested.Raise();
}

void PartyModeService::SyncHostFromRoomRoom() {
    if (IsOriginalHostExpectedBack()) {
        SetCurrentHost(_returnCoordinator->OriginalHostId());
        return;
    }
    if (!_roomCoordinator->IsInRoom()) {
        return;
    }
    const std::string& originalHost = _returnCoordinator->OriginalHostId();
    // The original host stays host while active in the room, even if another member is master at
    // the moment. Otherwise the master is taken, and a local player newly in that role goes
    // through OnBecameHost.
    if (_currentHostId == originalHost && _roomCoordinator->IsPlayerActiveInRoom(originalHost)) {
        return;
    }
    std::string masterId;
    if (!_roomCoordinator->TryGetMasterUserId(masterId)) {
        return;
    }
    if (masterId == LocalUserId() && !IsCurrentHost()) {
        OnBecameHost();
    } else {
        SetCurrentHost(masterId);
    }
}

// Called when the original host has been given up. Unlike SyncHostFromRoomRoom it does not look at
// the original host again, and it runs OnBecameHost even if the local player counts as host
// already.
void PartyModeService::PromoteCurrentRoomMasterToHost() {
    std::string masterId;
    if (!_roomCoordinator->TryGetMasterUserId(masterId)) {
        return;
    }
    if (masterId == LocalUserId()) {
        OnBecameHost();
    } else {
        SetCurrentHost(masterId);
    }
    OnPedestalsRefreshRequested.Raise();
}

// Ready.

void PartyModeService::SetMyselfReady(bool ready) {
    _localReady = ready;
    OnLocalReadyStateChanged.Raise(ready);
    // With a room client, a ready host starts the game, while any other change of readiness is
    // sent to the room. Without a client only a party of one can start, as a local match; a larger
    // party just keeps the flag. Turning ready off also cancels a start under way.
    if (_roomCoordinator->Client()) {
        if (ready && IsCurrentHost()) {
            TriggerGameStart();
        } else {
            _roomCoordinator->SetReady(ready);
        }
    } else if (ready && _playersInParty.size() <= 1) {
        StartLocalMatch();
    }
    if (!ready) {
        CancelStart();
    }
}

void PartyModeService::CancelStart() {
    if (_startGameTokenSource) {
        CancelSource(_startGameTokenSource);
        OnGameSearchCancelled.Raise();
    }
}

void PartyModeService::SendReadyPing() {
    if (_roomCoordinator->IsInRoom() && IsCurrentHost()) {
        _roomCoordinator->PublishReadyPing(true);
    }
}

void PartyModeService::ResetReadyPing() {
    if (_roomCoordinator->IsInRoom() && IsCurrentHost()) {
        _roomCoordinator->PublishReadyPing(false);
    }
}

void PartyModeService::HandlePlayerReadyChanged(const RoomPlayer& player, bool ready) {
    if (player.UserId == _currentHostId) {
        if (!ready) {
            // The start depends on the host, so a host who is no longer ready stops it on each
            // member's side, and the member list is then rebuilt from the room.
            CancelStart();
            SetPlayersInPartyToActualOnesInTheRoom();
        }
        OnHostReadyStateChanged.Raise(ready);
    }
    OnPedestalsRefreshRequested.Raise();
}

void PartyModeService::HandleReadyPing(bool active) {
    if (!IsCurrentHost()) {
        OnReadyPingChanged.Raise(active);
    }
}

// Modes.

void PartyModeService::HandleModeSelected(MultiplayerGameMode mode) {
    _selectedMode = mode;
    // Guests stop here, which also prevents a loop: HandleGameModeUpdated selects the host's mode
    // for a guest, that selection comes back to this handler, and it must not be published again.
    if (!IsCurrentHost()) {
        return;
    }
    PartyModeDiscovery::MarkPicked(mode);
    if (_roomCoordinator->IsInRoom()) {
        _roomCoordinator->PublishGameMode(mode);
    }
}

void PartyModeService::HandleGameModeUpdated(MultiplayerGameMode mode) {
    if (!IsCurrentHost()) {
        SelectMode(mode);
    }
}

// Members coming and going.

void PartyModeService::HandlePlayerEnteredRoom(const RoomPlayer& player) {
    const std::string& id = player.UserId;
    // Both answers are taken before the expectation is dropped. Afterwards a returning player
    // would look like a newcomer, could be refused in a full party and would have the version
    // checked again.
    const bool wasExpected = _returnCoordinator->IsExpected(id);
    const bool hasSeat = HasPartySeatFor(id);
    DropExpectedReturningPlayer(id);
    RepublishExpectedUsers();
    if (_roomCoordinator->IsKicked(id)) {
        return;
    }
    // Nobody takes a seat beyond a full party: the master turns him away, and the others wait for him to go or for
    // a seat to free (the master may have seen one free first).
    if (!hasSeat) {
        // Only the master writes the kick; the refused player then leaves through HandleKickSignal
        // with the reason PartyFull.
        if (_roomCoordinator->IsMaster()) {
            _roomCoordinator->AddKick(id, PartyKickReason::PartyFull);
        }
        return;
    }
    _roomCoordinator->RemovePendingRemoved(id);
    AddPlayerToParty(id);
    OnPedestalsRefreshRequested.Raise();
    // The room goes back to the party's host as it arrives: a member who reached the next room first made it, or
    // held it while the host was away. The room service lets only the master hand the role on.
    if (_roomCoordinator->IsMaster() && id != LocalUserId() && id == _returnCoordinator->OriginalHostId() &&
        (wasExpected || id == _currentHostId)) {
        _roomCoordinator->HandMasterTo(player);
    }
    if (_roomCoordinator->IsMaster() && !wasExpected) {
        CheckNewcomerVersionAsync(id).Forget();
    }
}

Task<> PartyModeService::CheckNewcomerVersionAsync(std::string userId) {
    const auto& invites = _invites.TryGet();
    if (!invites) {
        co_return;
    }
    const PeerVersionCompatibility version = co_await invites->ForceCheckPeerVersion(userId);
    // A game that nobody can tell the version of is given the benefit of the doubt.
    const bool compatible =
        version == PeerVersionCompatibility::Compatible || version == PeerVersionCompatibility::Unknown;
    // The answer may come late, so the role and the membership are checked again: the player may
    // have left, or another member may have become master.
    if (!compatible && _roomCoordinator->IsMaster() && Contains(_playersInParty, userId)) {
        _roomCoordinator->AddKick(userId, PartyKickReason::IncompatibleVersion);
    }
}

void PartyModeService::HandlePlayerLeftRoom(const RoomPlayer& player) {
    std::erase(_kickedHere, player.UserId);
    // An inactive player may come back, so the look is cached and the seat kept through the
    // expected list. The other path frees the seat for good.
    if (player.IsInactive) {
        CachePreviousPlayer(player);
        // Expected before removed: when a party of two loses one, the removal updates the presence
        // with one member left. With the expectation in place that gives "between games"; in the
        // reverse order it would give plain online.
        TrackExpectedReturningPlayer(player.UserId);
        RemovePlayerFromParty(player.UserId);
        OnPedestalsRefreshRequested.Raise();
        return;
    }
    RemovePlayerFromParty(player.UserId);
    DropExpectedReturningPlayer(player.UserId);
    if (_roomCoordinator->IsMaster()) {
        _roomCoordinator->RemoveKick(player.UserId);
    }
    SeatWaitingPlayers();
}

void PartyModeService::SeatWaitingPlayers() {
    // The master turns surplus players away as they enter, so only the other members can have
    // somebody waiting for a seat.
    if (_roomCoordinator->IsMaster()) {
        return;
    }
    bool seated = false;
    for (const RoomPlayer& player : _roomCoordinator->GetActivePlayersSortedByActorNumberExcludingKicked()) {
        // Each player added counts in the next HasPartySeatFor, so with one free seat and two
        // waiting, only the one with the lower actor number is seated.
        if (player.UserId != LocalUserId() && !Contains(_playersInParty, player.UserId) &&
            HasPartySeatFor(player.UserId)) {
            AddPlayerToParty(player.UserId);
            seated = true;
        }
    }
    if (seated) {
        OnPedestalsRefreshRequested.Raise();
    }
}

void PartyModeService::WarmUpFonts(FallbackScript scripts) {
    if (scripts == FallbackScript::None) {
        return;
    }
    if (const auto languages = ServiceController::TryGet<LanguageManager>()) {
        languages->WarmUpFonts(scripts);
    }
}

void PartyModeService::HandlePlayerVisualPropertiesChanged(const RoomPlayer& player) {
    WarmUpFonts(FallbackScriptDetector::Detect(player.Nickname));
    CachePreviousPlayer(player);
    OnPedestalsRefreshRequested.Raise();
}

void PartyModeService::CachePreviousPlayer(const RoomPlayer& player) {
    const std::string skin = player.GetString(PartyRoomKeys::Skin).value_or("");
    if (player.UserId.empty() || (player.Nickname.empty() && skin.empty())) {
        return;
    }
    _returnCoordinator->CachePlayerData(player.UserId, player.Nickname, skin,
                                        player.GetString(PartyRoomKeys::Outfit).value_or(""));
}

void PartyModeService::TrackExpectedReturningPlayer(const std::string& userId) {
    if (userId.empty() || userId == LocalUserId() || _roomCoordinator->IsKicked(userId)) {
        return;
    }
    _returnCoordinator->AddExpectedPlayer(userId, Time::SinceStartup());
    EnsureExpectedPlayersPoll();
    OnPlayersInPartyUpdated.Raise();
}

// Ends the expectation without publishing the shortened list or looking for a new host. Callers
// that need the room to know call RepublishExpectedUsers themselves.
void PartyModeService::DropExpectedReturningPlayer(const std::string& userId) {
    bool wasOriginalHost = false;
    if (_returnCoordinator->RemoveExpectedPlayer(userId, wasOriginalHost)) {
        OnPlayersInPartyUpdated.Raise();
        UpdateStatusOnceNobodyIsExpected();
    }
}

void PartyModeService::UpdateStatusOnceNobodyIsExpected() {
    if (ExpectedReturningPlayers().empty()) {
        UpdatePartyStatus();
    }
}

void PartyModeService::RemoveExpectedPlayerIfPresent(const std::string& userId) {
    bool wasOriginalHost = false;
    // A player can be reported as gone more than once, by the poll and by the pending-removed
    // list. The second report ends here, without events or another change of host.
    if (!_returnCoordinator->RemoveExpectedPlayer(userId, wasOriginalHost)) {
        return;
    }
    RepublishExpectedUsers();
    OnPlayersInPartyUpdated.Raise();
    OnPedestalsRefreshRequested.Raise();
    UpdateStatusOnceNobodyIsExpected();
    // Without the original host there is nobody to hold the role for, so the member who is master
    // of the room now becomes the party's host.
    if (wasOriginalHost) {
        PromoteCurrentRoomMasterToHost();
    }
    SeatWaitingPlayers();
}

void PartyModeService::RepublishExpectedUsers() {
    if (ExpectedReturningPlayers().empty()) {
        _roomCoordinator->ClearExpectedUsers();
    } else {
        _roomCoordinator->SetExpectedUsers(ExpectedReturningPlayers());
    }
}

void PartyModeService::EnsureExpectedPlayersPoll() {
    if (ExpectedReturningPlayers().empty()) {
        return;
    }
    // The room learns the current list before the poll begins. The poll's token is linked to both
    // party and service, so it ends with whichever goes first.
    RepublishExpectedUsers();
    // Only the master gives players up; the others follow its pending-removed list.
    _returnCoordinator
        ->PollExpectedPlayersActivityAsync(
            CancellationSource::Linked({PartyToken(), LifetimeToken()}).Token(),
            PartyReturnCoordinator::ExpectedPlayerTimeoutSeconds,
            WhileAlive(this, [this](const std::string& id) { RemoveExpectedPlayerIfPresent(id); }),
            [this, alive = Handle<PartyModeService>(this)] {
                // The handle must be tested first: the lambda holds a plain this pointer, and the
                // short circuit keeps it from being used after the service is gone.
                return alive && _roomCoordinator->IsInRoom() && _roomCoordinator->IsMaster();
            },
            WhileAlive(this, [this](const std::vector<std::string>& ids) { _roomCoordinator->AddPendingRemoved(ids); }))
        .Forget();
}

void PartyModeService::HandlePendingRemoved(const std::string& json) {
    // The ids are a parsed list of their own, so removing players does not disturb the loop. Those
    // who are not expected are skipped by the method called, which allows the same list to arrive
    // again.
    const auto ids = PartyKickListManager::ListFromJson(json);
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        RemoveExpectedPlayerIfPresent(*id);
    }
}

void PartyModeService::HandleRoomPropertiesUpdated() {
    OnPedestalsRefreshRequested.Raise();
}

void PartyModeService::HandleNextRoomUpdated(const std::string& nextRoom) {
    _nextRoomId = nextRoom;
}

void PartyModeService::HandleBotsUpdated(const std::vector<Simulation::BotInfo>& bots) {
    _botFiller->SetBots(bots);
}

// Kicks.

void PartyModeService::RememberKicked(const std::string& userId) {
    // A local record beside the room's kick list. IsTurnedAway looks at both, so a kicked player
    // is refused here even while the room's list does not show the kick.
    if (!Contains(_kickedHere, userId)) {
        _kickedHere.push_back(userId);
    }
}

void PartyModeService::KickPlayer(const std::string& userId) {
    RememberKicked(userId);
    const auto& invites = _invites.TryGet();
    // An expected player is absent, so there is no member to remove. The expectation is dropped
    // here, the pending-removed list makes the other members drop it too, and the kick refuses the
    // player on a later return. A present member is removed from the list instead.
    if (_returnCoordinator->IsExpected(userId)) {
        DropExpectedReturningPlayer(userId);
        RepublishExpectedUsers();
        OnPedestalsRefreshRequested.Raise();
        _roomCoordinator->AddPendingRemoved(userId);
        _roomCoordinator->AddKick(userId, PartyKickReason::HostDecision);
        if (invites) {
            invites->KickPlayer(userId, _partyRoom).Forget();
        }
        return;
    }
    RemovePlayerFromParty(userId);
    if (invites) {
        invites->KickPlayer(userId, _partyRoom).Forget();
    }
    _roomCoordinator->AddKick(userId, PartyKickReason::HostDecision);
}

void PartyModeService::RemoveKick(const std::string& userId) {
    std::erase(_kickedHere, userId);
    _roomCoordinator->RemoveKick(userId);
}

void PartyModeService::HandleKickSignal(const std::string& kickJson) {
    const std::string me = LocalUserId();
    if (!_roomCoordinator->KickSignalContainsLocalPlayer(kickJson, me)) {
        return;
    }
    const PartyKickReason reason = _roomCoordinator->GetKickReason(me);
    const bool alwaysLeaves = reason == PartyKickReason::PartyFull || reason == PartyKickReason::IncompatibleVersion;
    // Once the match is starting, a kick decided by the host is ignored. A player refused for a
    // full party or an incompatible version leaves even then.
    if (!alwaysLeaves && _roomCoordinator->IsStartSignalSet()) {
        return;
    }
    std::string hostId;
    _roomCoordinator->TryGetMasterUserId(hostId);
    LeaveKickedPartyAsync(hostId, reason).Forget();
}

Task<> PartyModeService::LeaveKickedPartyAsync(std::string hostId, PartyKickReason reason) {
    DisbandParty().Forget();
    ResetRefreshIntervals();
    if (const auto& ui = _ui.TryGet()) {
        ui->CloseCurrentPopup();
    }
    OpenHome();
    switch (reason) {
    case PartyKickReason::IncompatibleVersion: {
        const auto& invites = _invites.TryGet();
        const PeerVersionCompatibility version =
            invites ? co_await invites->ForceCheckPeerVersion(hostId) : PeerVersionCompatibility::Compatible;
        // The version was asked for again, so the answer may now be compatible; the ordinary
        // kicked message is shown then. Any other result, Unknown included, goes to the popup.
        if (version != PeerVersionCompatibility::Compatible && invites) {
            invites->ShowIncompatiblePopup(version);
        } else {
            ShowKickedToast(hostId);
        }
        break;
    }
    case PartyKickReason::PartyFull:
        ShowToast("Multiplayer/pa_party_full", "Party already full");
        break;
    default:
        ShowKickedToast(hostId);
        MultiplayerTrackingHelper::TrackPlayerKicked();
        break;
    }
}

void PartyModeService::ShowKickedToast(const std::string& hostId) {
    std::string hostName;
    const auto& friends = _friends.TryGet();
    if (const auto* friendRecord = friends ? friends->GetFriend(hostId) : nullptr;
        friendRecord && friendRecord->Player) {
        hostName = friendRecord->Player->DisplayName.value_or("");
    }
    if (hostName.empty()) {
        hostName = Localization::TranslateOr("Multiplayer/pa_host", "Host");
    }
    const std::string text = Localization::TranslateOr("Multiplayer/pa_kicked", "{0} removed you from the party");
    if (const auto toasts = ServiceController::TryGet<ToastController>()) {
        toasts->Show(FormatText(text, hostName), 0.f, ToastSortingOrder);
    }
}

// Presence.

void PartyModeService::UpdatePartyStatus() {
    // Without a room the status is left alone; DisbandParty empties the id and sets the final
    // status itself.
    if (_partyRoom.empty()) {
        return;
    }
    const auto& activity = _activity.TryGet();
    if (!activity) {
        return;
    }
    // Two or more members give the party status. One member with somebody expected back gives
    // "between games", and one member alone gives plain online. Direct joining is offered only by
    // a host in a room, and only if the configuration allows it.
    if (_playersInParty.size() > 1) {
        const bool direct = IsCurrentHost() && _roomCoordinator->IsInRoom() && FeatureManager::Exists() &&
                            FeatureManager::Configuration().VovedAdezid.Config().DirectFriendJoin;
        activity->SetStatus(
            PlayerActivityStatus::CreateInParty(_partyRoom, _roomCoordinator->Region(), direct, PresenceMode));
    } else if (!ExpectedReturningPlayers().empty()) {
        // Back from a match ahead of the others: still the party's, not home. A master who read this member as
        // online would give him up, and with the host given up take the party over.
        activity->SetStatus(PlayerActivityStatus::CreateBetweenGames(_partyRoom, PresenceMode));
    } else {
        activity->SetStatus(PlayerActivityStatus::CreateOnline());
    }
}

// Flags.

void PartyModeService::SetInteractionsBlocked(bool blocked) {
    if (_interactionsBlocked != blocked) {
        _interactionsBlocked = blocked;
        OnInteractionsBlockedChanged.Raise(blocked);
    }
}

void PartyModeService::SetConnectingToLobby(bool connecting) {
    if (_isConnectingToLobby != connecting) {
        _isConnectingToLobby = connecting;
        OnConnectingToLobbyChanged.Raise(connecting);
    }
}

} // namespace Corvel
