#include "online/party/PartyModeService.h"

#include "appservices/localization/LanguageManager.h"
#include "appservices/notifications/NotificationPermissionService.h"
#include "core/lifecycle/AppLifecycleService.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/GameMode.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/data/FormatText.h"
#include "engine/data/codec/Guid.h"
#include "engine/math/Random.h"
#include "engine/net/Reachability.h"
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
#include "online/party/errors/RoomErrorClassifier.h"
#include "online/party/settings/PartyBotFiller.h"
#include "online/party/settings/TeamBattleSeatsData.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "social/friends/FriendsService.h"
#include "social/notifications/LiveNotificationService.h"
#include "social/player/PlayerActivityService.h"
#include "social/session/NakamaService.h"
#include "ui/framework/UIController.h"
#include "ui/toasts/ToastController.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {
namespace {

/// The player's id while no backend knows it: a party of one needs somebody to host it.
constexpr const char* OfflineUserId = "local";
constexpr const char* PresenceMode = "VovedAdezid";
constexpr int ToastSortingOrder = 100;
constexpr float InternetPollSeconds = 1.f;

void ShowToast(const char* key, const char* fallback) {
    if (const auto toasts = ServiceController::TryGet<ToastController>()) {
        toasts->ShowLocalizedToast(key, fallback, 0.f, ToastSortingOrder);
    }
}

void LogWarning(const std::string& message) {
    VandorLogger::LogWarning(message, LogCategory::Multiplayer);
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::ranges::find(ids, id) != ids.end();
}

} // namespace

void PartyModeService::CancelSource(std::optional<CancellationSource>& source) {
    if (auto taken = std::exchange(source, std::nullopt)) {
        taken->Cancel();
    }
}

PartyModeService::PartyModeService() = default;
PartyModeService::~PartyModeService() = default;

std::string PartyModeService::LocalUserId() const {
    const auto& nakama = _nakama.TryGet();
    const std::string id = nakama ? nakama->UserId() : std::string();
    return id.empty() ? std::string(OfflineUserId) : id;
}

void PartyModeService::OnServiceInitialize() {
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
    _partyRoom = Guid::New().ToString();
    _openInvites = openInvites;
    OpenPartyAsHost();
    OnPlayerOpenedLobby.Raise();
}

void PartyModeService::OpenPartyAsHost() {
    PartyModeButton::MarkIndicatorAsSeen();
    SetCurrentHost(LocalUserId());
    _returnCoordinator->SetOriginalHost(LocalUserId());
    CreateParty();
    SetInteractionsBlocked(false);
    OpenHostLobbyAsync().Forget();
    UpdatePartyStatus();
}

Task<> PartyModeService::OpenHostLobbyAsync() {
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
    if (const auto home = ServiceController::TryGet<HomeController>()) {
        home->Open(HomeOpeningOrigin::PartyMode);
    }
    if (const auto& friends = _friends.TryGet()) {
        friends->ResetRefreshInterval();
    }
    if (const auto& invites = _invites.TryGet()) {
        invites->ResetRefreshInterval();
    }
}

Task<> PartyModeService::DisbandParty() {
    try {
        if (IsCurrentHost() && _playersInParty.size() < 2 && ExpectedReturningPlayers().empty()) {
            _roomCoordinator->SetRoomOpen(false);
        }
        _playersInParty.clear();
        _botFiller->Clear();
        // The previous players' looks stay: the next lobby shows them on the pedestals of those expected back.
        _returnCoordinator->ClearExpectedPlayers();
        SilhouetteCamera::ClearPrewarm();
        _localReady = false;
        const std::string room = std::exchange(_partyRoom, std::string());
        if (!room.empty()) {
            if (const auto& invites = _invites.TryGet()) {
                invites->CancelAllPendingInvites(room).Forget();
            }
        }
        CancelSource(_partyTokenSource);
        CancelStart();
        if (_roomCoordinator->Client()) {
            _roomCoordinator->UnregisterRoomCallbacks();
            co_await _roomCoordinator->Disconnect();
        }
        if (const auto& activity = _activity.TryGet()) {
            activity->SetStatus(PlayerActivityStatus::CreateOnline());
        }
    } catch (const OperationCancelled&) {
        throw;
    } catch (const std::exception& failure) {
        VandorLogger::LogError(std::string("exception on Disband: ") + failure.what(), LogCategory::Multiplayer);
    }
}

void PartyModeService::ForceClosePartyMode(bool showError) {
    Sdk::QuorvinTallix::LogCrashReportingMessage("Closing party mode: " + std::string(showError ? "with" : "without") +
                                                 " an error");
    DisbandParty().Forget();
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
    if (Contains(_playersInParty, userId) || _returnCoordinator->IsExpected(userId)) {
        return true;
    }
    const auto expectedOutside = std::ranges::count_if(
        ExpectedReturningPlayers(), [&](const std::string& id) { return !Contains(_playersInParty, id); });
    return std::ssize(_playersInParty) + expectedOutside < MaxPartySize;
}

int PartyModeService::VisibleBotCount() const {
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
    return !_partyRoom.empty() && !(games && games->CurrentGameMode() == GameMode::PartyMode);
}

CancellationToken PartyModeService::PartyToken() const {
    return _partyTokenSource ? _partyTokenSource->Token() : CancellationToken::Cancelled();
}

bool PartyModeService::CanKickExpectedPlayers() const {
    return IsCurrentHost() && !_returnCoordinator->IsOriginalHostExpected();
}

const std::vector<std::string>& PartyModeService::ExpectedReturningPlayers() const {
    return _returnCoordinator->ExpectedReturningPlayers();
}

void PartyModeService::AddPlayerToParty(const std::string& userId) {
    if (Contains(_playersInParty, userId)) {
        return;
    }
    _playersInParty.push_back(userId);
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
        std::string hostId = _currentHostId;
        if (!Contains(_playersInParty, hostId)) {
            _roomCoordinator->TryGetMasterUserId(hostId);
        }
        if (const auto found = std::ranges::find(_playersInParty, hostId); found != _playersInParty.end()) {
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
    SetCurrentHost(LocalUserId());
    if (!wasHost) {
        ShowToast("Multiplayer/pa_new_host", "");
    }
    EnsureSelectedModeAvailable();
    _roomCoordinator->PublishGameMode(CurrentGameMode());
    SetMyselfReady(false);
}

bool PartyModeService::IsOriginalHostExpectedBack() const {
    return _returnCoordinator->IsOriginalHostExpected();
}

void PartyModeService::HandleMasterClientSwitched(const RoomPlayer& master) {
    const bool wasHost = IsCurrentHost();
    const bool masterIsMe = master.UserId == LocalUserId();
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
    const bool wasExpected = _returnCoordinator->IsExpected(id);
    const bool hasSeat = HasPartySeatFor(id);
    DropExpectedReturningPlayer(id);
    RepublishExpectedUsers();
    if (_roomCoordinator->IsKicked(id)) {
        return;
    }
    if (_roomCoordinator->IsMaster() && !hasSeat) {
        _roomCoordinator->AddKick(id, PartyKickReason::PartyFull);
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
    if (!compatible && _roomCoordinator->IsMaster() && Contains(_playersInParty, userId)) {
        _roomCoordinator->AddKick(userId, PartyKickReason::IncompatibleVersion);
    }
}

void PartyModeService::HandlePlayerLeftRoom(const RoomPlayer& player) {
    if (player.IsInactive) {
        CachePreviousPlayer(player);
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

void PartyModeService::DropExpectedReturningPlayer(const std::string& userId) {
    bool wasOriginalHost = false;
    if (_returnCoordinator->RemoveExpectedPlayer(userId, wasOriginalHost)) {
        OnPlayersInPartyUpdated.Raise();
    }
}

void PartyModeService::RemoveExpectedPlayerIfPresent(const std::string& userId) {
    bool wasOriginalHost = false;
    if (!_returnCoordinator->RemoveExpectedPlayer(userId, wasOriginalHost)) {
        return;
    }
    RepublishExpectedUsers();
    OnPlayersInPartyUpdated.Raise();
    OnPedestalsRefreshRequested.Raise();
    if (wasOriginalHost) {
        PromoteCurrentRoomMasterToHost();
    }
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
    RepublishExpectedUsers();
    // Only the master gives players up; the others follow its pending-removed list.
    _returnCoordinator
        ->PollExpectedPlayersActivityAsync(
            CancellationSource::Linked({PartyToken(), LifetimeToken()}).Token(),
            PartyReturnCoordinator::ExpectedPlayerTimeoutSeconds,
            WhileAlive(this, [this](const std::string& id) { RemoveExpectedPlayerIfPresent(id); }),
            [this, alive = Handle<PartyModeService>(this)] {
                return alive && _roomCoordinator->IsInRoom() && _roomCoordinator->IsMaster();
            },
            WhileAlive(this, [this](const std::vector<std::string>& ids) { _roomCoordinator->AddPendingRemoved(ids); }))
        .Forget();
}

void PartyModeService::HandlePendingRemoved(const std::string& json) {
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

void PartyModeService::KickPlayer(const std::string& userId) {
    const auto& invites = _invites.TryGet();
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
    _roomCoordinator->RemoveKick(userId);
}

void PartyModeService::HandleKickSignal(const std::string& kickJson) {
    const std::string me = LocalUserId();
    if (!_roomCoordinator->KickSignalContainsLocalPlayer(kickJson, me)) {
        return;
    }
    const PartyKickReason reason = _roomCoordinator->GetKickReason(me);
    const bool alwaysLeaves = reason == PartyKickReason::PartyFull || reason == PartyKickReason::IncompatibleVersion;
    if (!alwaysLeaves && _roomCoordinator->IsStartSignalSet()) {
        return;
    }
    std::string hostId;
    _roomCoordinator->TryGetMasterUserId(hostId);
    LeaveKickedPartyAsync(hostId, reason).Forget();
}

Task<> PartyModeService::LeaveKickedPartyAsync(std::string hostId, PartyKickReason reason) {
    DisbandParty().Forget();
    if (const auto& ui = _ui.TryGet()) {
        ui->CloseCurrentPopup();
    }
    if (const auto home = ServiceController::TryGet<HomeController>()) {
        home->Open(HomeOpeningOrigin::PartyMode);
    }
    switch (reason) {
    case PartyKickReason::IncompatibleVersion: {
        const auto& invites = _invites.TryGet();
        const PeerVersionCompatibility version =
            invites ? co_await invites->ForceCheckPeerVersion(hostId) : PeerVersionCompatibility::Compatible;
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
    if (_partyRoom.empty()) {
        return;
    }
    const auto& activity = _activity.TryGet();
    if (!activity) {
        return;
    }
    if (_playersInParty.size() > 1) {
        const bool direct = IsCurrentHost() && _roomCoordinator->IsInRoom() && FeatureManager::Exists() &&
                            FeatureManager::Configuration().VovedAdezid.Config().DirectFriendJoin;
        activity->SetStatus(
            PlayerActivityStatus::CreateInParty(_partyRoom, _roomCoordinator->Region(), direct, PresenceMode));
    } else {
        activity->SetStatus(PlayerActivityStatus::CreateOnline());
    }
}

// The connection.

void PartyModeService::HandleRoomDisconnected(DisconnectCause cause) {
    if (!IsLobbyLive() || cause == DisconnectCause::DisconnectByClientLogic ||
        cause == DisconnectCause::ApplicationQuit || _lobbyReconnectCts) {
        return;
    }
    const RoomError error = RoomErrorClassifier::Classify(cause);
    if (error.RetrySeverity == RoomErrorRetrySeverity::Permanent) {
        PartyModeErrorHandler::HandleRoomError(PartyErrorCodes::EarlyDisconnect, PartyErrorPhase::LobbyIdle, cause,
                                               "The party's room was lost before the match.");
        return;
    }
    ReconnectLobbyAsync(cause).Forget();
}

void PartyModeService::HandlePauseChanged(bool paused) {
    if (paused) {
        if (IsLobbyLive() && _roomCoordinator->IsInRoom()) {
            SetMyselfReady(false);
            _roomCoordinator->Client()->SendOutgoingCommands();
        }
        return;
    }
    const auto& lifecycle = _lifecycle.TryGet();
    const float pause = lifecycle ? lifecycle->LastPauseDurationSeconds() : 0.f;
    if (IsLobbyLive() && !_lobbyReconnectCts && _roomCoordinator->Client() && pause >= PauseReconnectThreshold) {
        ReconnectLobbyAsync(DisconnectCause::ClientTimeout).Forget();
    }
}

Task<> PartyModeService::ReconnectLobbyAsync(DisconnectCause cause) {
    const CancellationToken partyToken = PartyToken();
    _lobbyReconnectCts.emplace(CancellationSource::Linked({partyToken}));
    _lobbyReconnectCts->CancelAfter(LobbyReconnectWindow);
    const CancellationToken token = _lobbyReconnectCts->Token();
    SetConnectingToLobby(true);
    try {
        bool alive = false;
        if (_roomCoordinator->IsInRoom()) {
            alive = co_await _roomCoordinator->IsLinkAliveAsync(token);
            if (!alive) {
                LogWarning("[PartyMode] Lobby reconnect: link dead, hanging up");
                co_await _roomCoordinator->HangUpAsync();
            }
        }
        if (!alive) {
            if (!Reachability::IsOnline()) {
                LogWarning("[PartyMode] Lobby reconnect: waiting for internet");
                while (!Reachability::IsOnline()) {
                    co_await Wait::UnscaledSeconds(InternetPollSeconds, token);
                }
            }
            const bool joined = co_await JoinRoomRoomAsync(token, PartyErrorPhase::LobbyReconnect, std::nullopt, false,
                                                           PartyModeErrorHandler::JoinFallback::Home);
            if (joined) {
                if (!IsCurrentHost()) {
                    SyncHostFromRoomRoom();
                }
                SetMyselfReady(false);
            } else if (token.IsCancelled() && !partyToken.IsCancelled()) {
                PartyModeErrorHandler::HandleRoomError(PartyErrorCodes::EarlyDisconnect,
                                                       PartyErrorPhase::LobbyReconnect, cause,
                                                       "Lobby reconnect window elapsed.");
            }
        }
    } catch (const OperationCancelled&) {
        if (!partyToken.IsCancelled()) {
            PartyModeErrorHandler::HandleRoomError(PartyErrorCodes::EarlyDisconnect, PartyErrorPhase::LobbyReconnect,
                                                   cause, "Lobby reconnect window elapsed.");
        }
    }
    CancelSource(_lobbyReconnectCts);
    SetConnectingToLobby(false);
}

Task<bool> PartyModeService::JoinRoomRoomAsync(CancellationToken token, PartyErrorPhase phase,
                                               std::optional<std::vector<std::string>> expectedUsers, bool canCreate,
                                               PartyModeErrorHandler::JoinFallback fallback) {
    const std::string room = _partyRoom;
    try {
        if (room.empty()) {
            throw RoomOperationException(static_cast<std::int16_t>(PartyErrorCodes::InvalidConnectionState),
                                         "No party room to join");
        }
        co_await _roomCoordinator->EnterRoomAsync(token, room, std::move(expectedUsers), canCreate);
        if (token.IsCancelled()) {
            co_return false;
        }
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
    if (_roomCoordinator->IsKicked(me)) {
        std::string hostId;
        _roomCoordinator->TryGetMasterUserId(hostId);
        LeaveKickedPartyAsync(hostId, _roomCoordinator->GetKickReason(me)).Forget();
        co_return false;
    }
    if (IsCurrentHost()) {
        _roomCoordinator->SetLocalPlayerAsMaster();
        _nextRoomId = Guid::New().ToString();
        _roomCoordinator->PublishNextRoom(_nextRoomId);
        _roomCoordinator->PublishGameMode(CurrentGameMode());
    } else {
        std::string nextRoom;
        if (_roomCoordinator->TryGetNextRoom(nextRoom)) {
            _nextRoomId = nextRoom;
        }
        MultiplayerGameMode mode{};
        if (_roomCoordinator->TryGetGameMode(mode)) {
            SelectMode(mode);
        }
    }
    SetPlayersInPartyToActualOnesInTheRoom();
    for (const RoomPlayer& player : _roomCoordinator->GetInactivePlayersExcludingKicked()) {
        CachePreviousPlayer(player);
        TrackExpectedReturningPlayer(player.UserId);
    }
    _roomCoordinator->RegisterRoomCallbacks();
    OnPedestalsRefreshRequested.Raise();
    co_return true;
}

Task<bool> PartyModeService::EnsureRoomRoom(PartyErrorPhase errorPhase, bool canCreate) {
    const CancellationToken token = PartyToken();
    if (canCreate && _roomCoordinator->State() == ConnectionState::Disconnected) {
        co_await _roomCoordinator->WaitForRegionUpdate();
    }
    if (_roomCoordinator->State() != ConnectionState::Disconnected) {
        co_await Wait::While([this] { return _roomCoordinator->State() == ConnectionState::Connecting; }, token);
        co_return _roomCoordinator->State() == ConnectionState::InRoom;
    }
    co_return co_await JoinRoomRoomAsync(token, errorPhase, std::nullopt, canCreate,
                                         PartyModeErrorHandler::JoinFallback::Home);
}

Task<> PartyModeService::JoinPartyAsGuest(std::string hostUserId, std::string roomId, std::optional<std::string> region,
                                          std::optional<std::vector<std::string>> expectedUsers,
                                          PartyModeErrorHandler::JoinFallback fallback) {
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
    co_await DisbandParty();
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
        FinishGuestJoin(roomId);
        throw;
    }
    FinishGuestJoin(roomId);
}

void PartyModeService::FinishGuestJoin(const std::string& roomId) {
    if (_joiningAsGuestRoomId == roomId) {
        _joiningAsGuestRoomId.clear();
        SetInteractionsBlocked(false);
    }
}

Task<> PartyModeService::JoinAsGuestInLobbyAsync(std::string hostUserId, std::string roomId,
                                                 std::optional<std::vector<std::string>> expectedUsers,
                                                 PartyModeErrorHandler::JoinFallback fallback) {
    const Handle<PartyScreenView> screen = co_await OpenPartyScreenAsync(LifetimeToken(), hostUserId, false);
    if (!screen) {
        const auto& ui = _ui.TryGet();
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
        OnBecameHost();
    } else if (!_roomCoordinator->Client()) {
        PartyModeErrorHandler::HandleRoomError(PartyErrorCodes::SetMyselfReadyFailed, PartyErrorPhase::GuestJoin,
                                               DisconnectCause::None,
                                               "Failed to set myself ready after joining party.");
    }
}

Task<bool> PartyModeService::WaitForLobbyRvLock(Handle<PartyScreenView> screen) {
    co_return screen&& co_await screen->WaitForRvLockResult();
}

void PartyModeService::JoinFriendParty(const std::string& friendUserId, const std::string& roomId,
                                       std::optional<std::string> region) {
    JoinPartyAsGuest(friendUserId, roomId, std::move(region), std::nullopt, PartyModeErrorHandler::JoinFallback::Home)
        .Forget();
}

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
    _directJoinRoomId = roomId;
    const PeerVersionCompatibility version =
        invites ? co_await invites->ForceCheckPeerVersion(hostUserId) : PeerVersionCompatibility::Compatible;
    if (_directJoinRoomId != roomId) {
        co_return;
    }
    if (version == PeerVersionCompatibility::Compatible) {
        MultiplayerTrackingHelper::TrackJoinRequestSent();
        co_await JoinPartyAsGuest(hostUserId, roomId, FriendPartyRegion(hostUserId, roomId), std::nullopt,
                                  PartyModeErrorHandler::JoinFallback::Home);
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
    _invitesPreparing.insert(friendId);
    OnInviteRequestsUpdated.Raise();
    try {
        co_await SendInviteFlowAsync(friendId);
    } catch (const OperationCancelled&) {
    }
    _invitesPreparing.erase(friendId);
    OnInviteRequestsUpdated.Raise();
}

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
    if (!co_await EnsureRoomRoom(PartyErrorPhase::InviteSend, true) || _partyRoom != room) {
        co_return;
    }
    _roomCoordinator->RemoveKick(friendId);
    if (!invites) {
        co_return;
    }
    const auto& requests = invites->IncomingJoinRequests();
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
    if (_invitesPreparing.contains(userId)) {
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
    if (invite.RoomId != _partyRoom || _partyRoom.empty()) {
        return;
    }
    AddInviteeAsync(invite.Invitee ? invite.Invitee->Id : std::string()).Forget();
}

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
            co_await Wait::UnscaledSeconds(TimeoutToJoinRoomForFriend, token);
        }
        if (CheckIfInviteeIsInTheRoom(inviteeId)) {
            AddPlayerToParty(inviteeId);
        }
    } catch (const OperationCancelled&) {
    }
}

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
        const auto expectAll = [&] {
            for (const auto& id : previous) {
                _returnCoordinator->AddExpectedPlayer(id, Time::SinceStartup());
            }
        };
        _returnCoordinator->ClearExpectedPlayers();
        expectAll();
        const std::string room = _partyRoom;
        const Handle<PartyScreenView> screen = co_await OpenPartyScreenAsync(LifetimeToken(), std::string(), false);
        if (!screen || _partyRoom != room) {
            _nextRoomId.clear();
            const auto& ui = _ui.TryGet();
            if (_partyRoom == room && !(ui && ui->TryGetCurrentScreen<PartyScreenView>())) {
                co_await DisbandParty();
            }
        } else {
            const std::string host = _currentHostId;
            const std::string nextRoom = std::exchange(_nextRoomId, std::string());
            co_await DisbandParty();
            SetCurrentHost(host.empty() ? LocalUserId() : host);
            CreateParty();
            expectAll();
            if (!rejoins) {
                _partyRoom = Guid::New().ToString();
                UpdatePartyStatus();
            } else {
                _partyRoom = nextRoom;
                UpdatePartyStatus();
                if (co_await JoinRoomRoomAsync(PartyToken(), PartyErrorPhase::ReturnFromMatch, std::nullopt, true,
                                               PartyModeErrorHandler::JoinFallback::Home)) {
                    SetPlayersInPartyToActualOnesInTheRoom();
                    ExpectPreviousPlayersBack(previous);
                    SyncHostFromRoomRoom();
                    UpdatePartyStatus();
                    OnPedestalsRefreshRequested.Raise();
                    EnsureExpectedPlayersPoll();
                    SetMyselfReady(false);
                }
            }
        }
    } catch (const OperationCancelled&) {
    }
    SetInteractionsBlocked(false);
    SetConnectingToLobby(false);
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
        if (isMaster && _returnCoordinator->ShouldRemoveExpectedPlayerForActivity(id)) {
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

bool PartyModeService::TryGetCachedPreviousPlayerData(const std::string& userId, PartyPreviousPlayerData& data) const {
    return _returnCoordinator->TryGetCachedPreviousPlayerData(userId, data);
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

// Team battle seats.

bool PartyModeService::TryGetTeamBattleBotSeat(int botIndex, Simulation::TeamBattleSeat& seat) const {
    if (_hasTeamBattleSeats && botIndex >= 0 && botIndex < std::ssize(_teamBattleBotSeats)) {
        seat = _teamBattleBotSeats[botIndex];
        return true;
    }
    seat = {};
    return false;
}

void PartyModeService::ClearTeamBattleSeats() {
    _teamBattleHumanSeats.clear();
    _teamBattleBotSeats.clear();
    _hasTeamBattleSeats = false;
}

void PartyModeService::ResolveTeamBattleComposition(const Simulation::RuntimeConfig& runtimeConfig) {
    if (runtimeConfig.IsTeamBattle()) {
        _teamBattleTeamCount = DebugOverrideTeamBattleTeamCount >= 1 ? DebugOverrideTeamBattleTeamCount : 2;
        _teamBattlePlayersPerTeam =
            DebugOverrideTeamBattlePlayersPerTeam >= 1 ? DebugOverrideTeamBattlePlayersPerTeam : 3;
    } else {
        _teamBattleTeamCount = 2;
        _teamBattlePlayersPerTeam = 3;
    }
}

int PartyModeService::ResolveTeamBattleHumanTeams(int teamCount, int humanCount) {
    return humanCount < 4 ? 1 : std::min(2, teamCount);
}

int PartyModeService::ResolveTeamPick(const std::string& userId) const {
    if (userId == LocalUserId()) {
        return MultiplayerRoomService::DebugTeamPick;
    }
    const auto player = _roomCoordinator->FindPlayer(userId);
    if (!player) {
        return Simulation::TeamBattleSeatUtils::NoPick;
    }
    const auto* pick = RoomValues::Find<std::int32_t>(player->Properties, PartyRoomKeys::TeamPick);
    return pick ? *pick : Simulation::TeamBattleSeatUtils::NoPick;
}

void PartyModeService::RefreshTeamBattleSeats(const Simulation::RuntimeConfig& runtimeConfig) {
    ClearTeamBattleSeats();
    HostOwnedSettings.TeamBattleSeatsJson.clear();
    if (!runtimeConfig.IsTeamBattle()) {
        return;
    }
    std::vector<std::string> humans = _playersInParty;
    const Simulation::TeamBattleScenarioInfo shape{
        .TeamCount = _teamBattleTeamCount,
        .PlayersPerTeam = _teamBattlePlayersPerTeam,
        .HumanTeamCount = ResolveTeamBattleHumanTeams(_teamBattleTeamCount, static_cast<int>(humans.size())),
    };
    std::vector<int> picks;
    bool anyPick = false;
    for (const auto& id : humans) {
        int pick = ResolveTeamPick(id);
        if (pick < 0 || pick >= _teamBattleTeamCount) {
            pick = Simulation::TeamBattleSeatUtils::NoPick;
        }
        anyPick = anyPick || pick >= 0;
        picks.push_back(pick);
    }
    const int botCount = static_cast<int>(_botFiller->Bots().size());
    RandomStream& random = Random::Stream();
    auto stream = Lockstep::RandomStream::Seeded(static_cast<std::int32_t>(random.NextBits()));
    Simulation::TeamBattleSeating seating;
    if (anyPick) {
        seating = Simulation::TeamBattleSeatUtils::BuildSeatAssignmentsWithPicks(shape, picks, botCount, stream);
    } else {
        for (auto i = static_cast<int>(humans.size()) - 1; i >= 1; --i) {
            std::swap(humans[i], humans[random.Range(0, i + 1)]);
        }
        seating = Simulation::TeamBattleSeatUtils::BuildSeatAssignments(shape, static_cast<int>(humans.size()),
                                                                        botCount, stream);
        if (_teamBattleTeamCount == 2 && random.NextDouble() < 0.5) {
            for (auto* seats : {&seating.Humans, &seating.Bots}) {
                for (auto& seat : *seats) {
                    seat.TeamId = 1 - seat.TeamId;
                }
            }
        }
    }
    TeamBattleSeatsData data;
    for (std::size_t i = 0; i < humans.size() && i < seating.Humans.size(); ++i) {
        _teamBattleHumanSeats[humans[i]] = seating.Humans[i];
    }
    for (const auto& [id, seat] : _teamBattleHumanSeats) {
        data.Humans.push_back({.UserId = id, .TeamId = seat.TeamId, .SlotIndex = seat.SlotIndex});
    }
    _teamBattleBotSeats = seating.Bots;
    for (const auto& seat : _teamBattleBotSeats) {
        data.Bots.push_back({.TeamId = seat.TeamId, .SlotIndex = seat.SlotIndex});
    }
    _hasTeamBattleSeats = true;
    HostOwnedSettings.TeamBattleSeatsJson = data.ToJson();
    OnTeamBattleSeatsUpdated.Raise();
}

void PartyModeService::ApplyTeamBattleSeatsJson(const std::string& json) {
    ClearTeamBattleSeats();
    std::optional<TeamBattleSeatsData> data;
    try {
        data = TeamBattleSeatsData::FromJson(json);
    } catch (const std::exception& failure) {
        VandorLogger::LogError(std::string("[PartyMode] Failed to parse team battle seats: ") + failure.what(),
                               LogCategory::Multiplayer);
        return;
    }
    if (!data) {
        return;
    }
    for (const auto& seat : data->Humans) {
        if (!seat.UserId.empty()) {
            _teamBattleHumanSeats[seat.UserId] = {.TeamId = seat.TeamId, .SlotIndex = seat.SlotIndex};
        }
    }
    for (const auto& seat : data->Bots) {
        _teamBattleBotSeats.push_back({.TeamId = seat.TeamId, .SlotIndex = seat.SlotIndex});
    }
    _hasTeamBattleSeats = true;
    OnTeamBattleSeatsUpdated.Raise();
}

void PartyModeService::ApplyTeamBattleSeats(Simulation::RuntimePlayer& runtimePlayer,
                                            Simulation::RuntimeConfig& runtimeConfig) const {
    if (const auto found = _teamBattleHumanSeats.find(LocalUserId()); found != _teamBattleHumanSeats.end()) {
        runtimePlayer.TeamId = found->second.TeamId;
        runtimePlayer.TeamSlotIndex = found->second.SlotIndex;
    }
    const auto count = std::min(runtimeConfig.Bots.size(), _teamBattleBotSeats.size());
    for (std::size_t i = 0; i < count; ++i) {
        runtimeConfig.Bots[i].TeamId = _teamBattleBotSeats[i].TeamId;
        runtimeConfig.Bots[i].TeamSlotIndex = _teamBattleBotSeats[i].SlotIndex;
    }
}

} // namespace Corvel
