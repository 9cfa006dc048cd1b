/*
 * Runs one party match from the transition in to the teardown. OnEnter settles the room, loads the
 * simulation scene, builds the session's arguments for a live, recorded, replayed or snapshot
 * match, and starts the runner. The runner's events then steer the state: a failed session closes
 * party mode, and a dropped relay starts TryReconnect, which notes the match's standing, takes the
 * session down and goes through Connect again with a new client. Flags keep a rejoin, an exit and
 * a closing from working against each other. Disconnect is the teardown for both the rejoin and
 * the exit.
 */
#include "flow/states/PartyModeState.h"

#include "appservices/audio/MusicManager.h"
#include "core/camera/MainCameraController.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "economy/header/HeaderView.h"
#include "engine/art/Art.h"
#include "engine/async/Waits.h"
#include "engine/data/codec/Guid.h"
#include "engine/net/Reachability.h"
#include "engine/runtime/Log.h"
#include "features/FeatureManager.h"
#include "flow/GameFlowController.h"
#include "flow/scenes/ModeSceneHandler.h"
#include "flow/states/PartyModeEndState.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/hud/texts/GamePlayTextEffectController.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/PlayerDataModel.h"
#include "meta/home/flightmode/FlightModeController.h"
#include "meta/world/ProfileController.h"
#include "online/lobby/PartyScreenView.h"
#include "online/lobby/modes/PartyModeSelector.h"
#include "online/lobby/results/PartyGameEndScreen.h"
#include "online/lockstep/session/SessionCallbacks.h"
#include "online/party/MultiplayerRoomService.h"
#include "online/party/PartyModeService.h"
#include "online/party/TeamBattleModeConfig.h"
#include "online/party/errors/RoomError.h"
#include "online/party/match/PartyModeGameplayController.h"
#include "online/party/replays/LockstepReplayService.h"
#include "online/party/replays/LockstepSnapshotService.h"
#include "online/party/replays/VandorReplayFile.h"
#include "online/party/replays/VandorSnapshotFile.h"
#include "online/rooms/RoomClient.h"
#include "online/rooms/RoomExceptions.h"
#include "online/rooms/RoomRelayTransport.h"
#include "online/simulation/Frame.h"
#include "online/simulation/MatchGame.h"
#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/content/SimulationAssets.h"
#include "online/simulation/model/Events.h"
#include "online/simulation/model/Input.h"
#include "online/simulation/teams/TeamBattleSeatUtils.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "online/views/screen/PartyGameplayView.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/session/ServerAway.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarController.h"
#include "utils/loading/LoadingView.h"

#include <fmt/format.h>

namespace Corvel {

using namespace Simulation;

namespace {

constexpr float MusicFadeSeconds = 1.f;

bool IsRoomUnreachable(const std::exception_ptr& failure) {
    // Throwing the stored failure again is how its type is read. A refused operation counts only
    // with the code for a server that is away, so other refusals stay the game's own trouble.
    try {
        std::rethrow_exception(failure);
    } catch (const RoomDisconnectException&) {
        return true;
    } catch (const RoomOperationException& refused) {
        return refused.Code() == PartyErrorCodes::ServerAway;
    } catch (...) {
        return false;
    }
}

/// The rejoin failed with the network there and the server gone from it, as when the host's game took its server
/// down with it: the match cannot go on anywhere.
bool IsServerGone(const std::exception_ptr& failure) {
    // Without a network nothing can be said about the server, so the answer is then false and the
    // failure takes the ordinary way out.
    return Reachability::HasNetwork() && (IsRoomUnreachable(failure) || ServerAway::IsAway());
}

/// The shape that the party transition closes in, after the mode being played.
Ref<Sprite> CurrentModeMask() {
    const auto selector = ServiceController::TryGet<PartyModeSelector>();
    const GameModeLoadingSettings* settings = selector ? selector->GetCurrentModeLoadingSettings() : nullptr;
    return settings ? Art::Get(settings->MaskSprite) : nullptr;
}

/// The session's own snapshot, or the one its name or the clipboard holds, whose stored configuration then becomes
/// the session's. Logs why, and answers nothing, when there is none to load.
std::optional<VandorSnapshotFile> ReadSnapshot(PartyModeProperties& session) {
    const std::string& name = session.SnapshotName;
    try {
        if (session.SnapshotFile) {
            return *session.SnapshotFile;
        }
        const auto snapshots = ServiceController::TryGet<LockstepSnapshotService>();
        if (!snapshots) {
            throw std::logic_error("Snapshots are not kept in this build.");
        }
        VandorSnapshotFile snapshot =
            name.empty() ? LockstepSnapshotService::ReadSnapshotFromClipboard() : snapshots->ReadSnapshotFile(name);
        auto config = snapshot.GetRuntimeConfig();
        if (!config) {
            VandorLogger::LogError("Snapshot '" + name + "' has no stored RuntimeConfig and cannot be loaded.");
            return std::nullopt;
        }
        // The stored configuration replaces the session's only after it has been read, so a
        // snapshot without one leaves the session as it was.
        session.RuntimeConfig = std::move(*config);
        return snapshot;
    } catch (const std::exception& error) {
        if (!session.SnapshotFile && name.empty()) {
            VandorLogger::LogError("Failed to load snapshot: no snapshot name provided and clipboard does not contain "
                                   "valid snapshot data.");
        } else {
            VandorLogger::LogError("Failed to load snapshot '" + name + "': " + error.what());
        }
        return std::nullopt;
    }
}

} // namespace

std::shared_ptr<PartyModeProperties> PartyModeProperties::LocalMatch(MultiplayerGameMode mode, int seed, int botCount) {
    const auto assets = SimulationAssets::Load();
    auto properties = std::make_shared<PartyModeProperties>();
    Simulation::RuntimeConfig& config = properties->RuntimeConfig;
    config = assets->ConfigFor(mode);
    config.Seed = seed;
    config.TeamBattleReviveEnabled =
        config.IsTeamBattle() && FeatureManager::Configuration().MultiplayerTeamBattleMode.Config().ReviveEnabled;
    const auto composition = TeamBattleSeatUtils::ResolveComposition(config);
    // The local player takes one seat: two teams of three give 2 * 3 - 1 = 5 bots and MaxPlayers
    // 6, whatever botCount says. Outside a team battle a botCount of 7 gives MaxPlayers 8.
    const int bots = config.IsTeamBattle() ? composition.TeamCount * composition.PlayersPerTeam - 1 : botCount;
    config.MaxPlayers = bots + 1;

    const auto skins = ServiceController::Get<SkinController>();
    const auto profiles = ServiceController::TryGet<ProfileController>();
    const Handle<SkinModel> worn = skins->GetCurrentSkin();
    auto random = Lockstep::RandomStream::Seeded(seed);
    const auto seats = TeamBattleSeatUtils::BuildSeatAssignments(composition, 1, bots, random);
    // Starts with the player's own skin and the excluded cube, and grows with each bot, so that
    // the picks can differ. When no pick comes back the cube skin stands in, and may repeat.
    std::vector<std::string> used{worn->Id(), SkinController::ExcludedCube()};
    std::vector<std::string> names;
    for (const auto [team, slot] : seats.Bots) {
        const Handle<SkinModel> pick = skins->GetRandomBotSkin(used);
        const std::string skin = pick ? pick->Id() : SkinController::CubeSkin();
        used.push_back(skin);
        // Names already given are passed in to be avoided. Without profiles the bots count up from
        // the list's size: Bot 1, Bot 2 and so on.
        names.push_back(profiles ? profiles->GetRandomNameOtherThan(names) : fmt::format("Bot {}", names.size() + 1));
        config.Bots.push_back({names.back(), skin, "", team, slot});
    }
    // Team and slot become -1 outside a team battle, and also when no seat was dealt to a person.
    const auto [team, slot] = seats.Humans.empty() ? TeamBattleSeat{-1, -1} : seats.Humans.front();
    properties->RuntimePlayer = {profiles ? profiles->GetPlayerName() : PlayerDataModel::GetLocalizedDefaultUserName(),
                                 worn->Id(), worn->GetOutfitId(), config.IsTeamBattle() ? team : -1,
                                 config.IsTeamBattle() ? slot : -1};
    return properties;
}

Task<> PartyModeState::OnEnter() {
    // A copy, since the steps below change the session's client and configuration while the pushed
    // properties stay as they were.
    _session = *Properties();
    _matchRoom.clear();
    // Must be false here, or OnMatchSceneLoaded would take the first load of this match for a
    // rejoin.
    _hasStartedMatch = false;
    _rejoinTeams.clear();
    _rejoinMatchSeconds = 0.f;
    _isClosingParty = false;
    const auto loading = ServiceController::TryGet<LoadingView>();
    if (loading) {
        co_await loading->ShowPartyModeTransition(CurrentModeMask());
    }
    std::exception_ptr failure;
    try {
        co_await EnterAsync(Token());
    } catch (...) {
        failure = std::current_exception();
    }
    if (loading) {
        co_await loading->HideAsync();
    }
    // Cancellation is no failure of the match: it is neither logged nor answered with Leave.
    if (failure && !IsCancellation(failure)) {
        VandorLogger::LogError("[PartyMode] The match could not start: " + Log::Describe(failure),
                               LogCategory::Multiplayer);
        Leave();
    }
}

Task<> PartyModeState::EnterAsync(CancellationToken token) {
    ServiceController::Get<GameManager>()->SetGameModeWithTransition(GameMode::PartyMode, {});
    if (const auto ui = ServiceController::TryGet<UIController>()) {
        if (const auto lobby = ui->TryGetCurrentScreen<PartyScreenView>()) {
            lobby->ClearAllPedestals();
        }
        while (ui->CurrentPopup()) {
            ui->CloseCurrentPopup();
        }
        ui->CloseTopScreen();
    }
    if (const auto navBar = UIController::GetNavBarController()) {
        navBar->Hide();
    }
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Hide(/*instantly=*/true);
    }
    // The room is settled before connecting, because the client that comes back decides whether
    // the session gets a relay link.
    Ref<RoomClient> client = co_await SettleRoomAsync(_session.Client, token);
    co_await Connect(std::move(client), token);
}

Task<> PartyModeState::Connect(Ref<RoomClient> client, CancellationToken token) {
    _session.Client = std::move(client);
    if (_session.Client && _session.Client->InRoom()) {
        // The name is noted while the client is in the room, as TryReconnect needs it after a
        // drop.
        _matchRoom = _session.Client->CurrentRoom()->Name;
    }
    try {
        co_await LoadSimulationScene(token);
        if (!StartSession(_session)) {
            // A replay or snapshot that cannot be read has logged why already, so only the closing
            // is left.
            AbortConnectAndClosePartyMode();
            co_return;
        }
        // An exit or a time limit that struck during the start must not be followed by opening the
        // match's view.
        token.ThrowIfCancelled();
        if (const auto ui = ServiceController::TryGet<UIController>()) {
            co_await ui->OpenScreen<Online::PartyGameplayView>(token);
        }
    } catch (const OperationCancelled&) {
        // Passed on, so that leaving is not reported as a failed connection: OnEnter and
        // TryReconnect deal with cancellation themselves.
        throw;
    } catch (const std::exception& error) {
        VandorLogger::LogError(
            std::string("[PartyMode] Connecting to the room service or starting the online simulation failed: ") +
                error.what(),
            LogCategory::General);
        AbortConnectAndClosePartyMode();
    }
}

Task<> PartyModeState::LoadSimulationScene(CancellationToken token) {
    co_await _sceneHandler->LoadScene(token);
    ServiceController::Get<MainCameraController>()->Enable();
    OnMatchSceneLoaded();
}

Task<Ref<RoomClient>> PartyModeState::SettleRoomAsync(Ref<RoomClient> client, CancellationToken token) {
    const auto party = ServiceController::TryGet<PartyModeService>();
    const auto rooms = ServiceController::TryGet<MultiplayerRoomService>();
    const bool forced = party && party->ForceOnlineMatch;
    if (!forced) {
        // A player alone with bots needs no relay: the match runs here, and the room is let go.
        const RoomState* room = client && client->InRoom() ? client->CurrentRoom() : nullptr;
        if (room && room->Players.size() == 1) {
            if (rooms) {
                co_await rooms->Disconnect();
            }
            client = {};
        }
        co_return client;
    }
    // A forced online match opens a room only when the room service holds no client; otherwise the
    // client passed in is kept.
    if (rooms && !rooms->Client()) {
        // A room of its own, which nobody else is sent to.
        client = co_await rooms->EnterRoomAsync(std::move(token), Guid::New().ToString(), std::nullopt,
                                                /*canCreate=*/true);
    }
    co_return client;
}

bool PartyModeState::StartSession(PartyModeProperties& session) {
    _assets = SimulationAssets::Load();
    auto arguments = MatchGame::Arguments(session.RuntimeConfig, _assets);
    // Runs before the configuration is read below, since a replay or snapshot swaps in its own,
    // and with it perhaps other match settings or another arena.
    if (!OnCreatedSessionArguments(session, arguments)) {
        return false;
    }
    const RuntimeConfig& config = session.RuntimeConfig;
    MatchSettings* settings = _assets->FindMatchSettings(config.MatchSettings);
    const auto arena = !settings                  ? nullptr
                       : config.ArenaName.empty() ? settings->Arena
                                                  : _assets->FindArena(config.ArenaName);
    if (!settings || !arena) {
        throw std::runtime_error("The mode names no match settings or arena that the game has.");
    }
    // The arena is built for this match from the configured one and put in the settings before the
    // session starts, so that the simulation finds it there.
    settings->Arena = SimulationAssets::CreateMatchArena(*arena, config);
    const bool playsLive = session.Mode == SimulationPlayMode::Play || session.Mode == SimulationPlayMode::Record;
    if (playsLive && session.Client && session.Client->InRoom()) {
        // Only a live or recorded match in a room gets the relay; replays, snapshots and matches
        // without a room run without a link.
        arguments.Link = std::make_shared<RoomRelayTransport>(session.Client);
    }
    const auto runner = ServiceController::Get<Online::LockstepMatchRunner>();
    // All three subscriptions stand before Start, so that an event raised during the start is not
    // missed.
    _sessionFailedSubscription =
        runner->Events().Subscribe<Lockstep::CallbackSessionFailed>([this](const Lockstep::CallbackSessionFailed&) {
            // The runner has logged why; the player is taken out of a match that can no longer move.
            AbortConnectAndClosePartyMode();
        });
    _matchFinishedSubscription =
        runner->Events().Subscribe<EventOnMatchFinished>([this](const EventOnMatchFinished&) { OnMatchEnded(); });
    _pluginDisconnectSubscription = runner->Events().Subscribe<Lockstep::CallbackDisconnected>(
        [this](const Lockstep::CallbackDisconnected& dropped) { OnRelayDropped(dropped.Reason); });
    runner->Start(std::move(arguments), session.RuntimePlayer.Encode());
    return true;
}

bool PartyModeState::OnCreatedSessionArguments(PartyModeProperties& session, Lockstep::SessionArguments& arguments) {
    // Both snapshot fields are cleared first, so that a configuration used before does not pass
    // for a resumed one.
    session.RuntimeConfig.IsFromSnapshot = false;
    session.RuntimeConfig.SnapshotLocalPlayerEntityIndex = -1;
    arguments.RuntimeConfig = session.RuntimeConfig.Encode();
    switch (session.Mode) {
    case SimulationPlayMode::Play:
        return true;
    case SimulationPlayMode::Record:
        arguments.RecordsReplay = true;
        return true;
    case SimulationPlayMode::Replay:
        return ApplyReplay(session, arguments);
    case SimulationPlayMode::FromSnapshot:
        return ApplySnapshot(session, arguments);
    }
    return false;
}

bool PartyModeState::ApplyReplay(PartyModeProperties& session, Lockstep::SessionArguments& arguments) {
    std::optional<Lockstep::ReplayRecord> record;
    std::optional<RuntimeConfig> recorded;
    try {
        const auto replays = ServiceController::TryGet<LockstepReplayService>();
        if (!session.ReplayFile && !replays) {
            throw std::logic_error("There is no replay to play.");
        }
        const VandorReplayFile file = session.ReplayFile ? *session.ReplayFile : replays->ReadReplayFile();
        record = file.Record();
        recorded = file.GetRecordedRuntimeConfig();
    } catch (const std::exception& error) {
        VandorLogger::LogError(std::string("Failed to load replay file: ") + error.what());
        return false;
    }
    if (!record || !recorded) {
        VandorLogger::LogError("Replay file has no recorded RuntimeConfig and cannot be played back.");
        return false;
    }
    session.RuntimeConfig = std::move(*recorded);
    arguments.Link = {};
    arguments.Session = record->Session;
    // The recorded bytes are passed as they are instead of being encoded again from the session,
    // so that playback starts from the very configuration of the recording.
    arguments.RuntimeConfig = record->RuntimeConfig;
    arguments.Replay = std::move(record);
    return true;
}

bool PartyModeState::ApplySnapshot(PartyModeProperties& session, Lockstep::SessionArguments& arguments) {
    const std::string& name = session.SnapshotName;
    const std::optional<VandorSnapshotFile> snapshot = ReadSnapshot(session);
    if (!snapshot) {
        return false;
    }
    RuntimeConfig& config = session.RuntimeConfig;
    try {
        arguments.Session = snapshot->GetSessionConfig().value_or(Lockstep::SessionConfig{});
    } catch (const std::exception& error) {
        VandorLogger::LogError("Failed to load snapshot '" + name + "': " + error.what());
        return false;
    }
    // A stored count below 1 falls back to the configuration, and the result is capped by the
    // simulation's inputs: a count of 0 with MaxPlayers 6 gives 6, as long as Input::MaxCount is
    // not lower.
    arguments.Session.PlayerCount =
        std::min(snapshot->PlayerCount >= 1 ? snapshot->PlayerCount : config.MaxPlayers, Input::MaxCount);
    arguments.Link = {};
    arguments.InitialFrame = snapshot->FrameData().value_or(Lockstep::Bytes{});
    config.IsFromSnapshot = true;
    const auto local = snapshot->GetLocalPlayerInfo();
    config.SnapshotLocalPlayerEntityIndex = local ? local->EntityIndex : -1;
    // Encoded again, as the bytes made in OnCreatedSessionArguments still hold the cleared
    // snapshot fields.
    arguments.RuntimeConfig = config.Encode();
    return true;
}

void PartyModeState::AbortConnectAndClosePartyMode() {
    // The flag is set and its old value read in one step, so a second failure, or one raised while
    // closing, returns here. Only OnEnter clears it.
    if (std::exchange(_isClosingParty, true)) {
        return;
    }
    if (_rejoinSource) {
        // Ends the rejoin's waits, so that it does not work on a party that is closing.
        _rejoinSource->Cancel();
    }
    if (const auto party = ServiceController::TryGet<PartyModeService>()) {
        party->ForceClosePartyMode(/*showError=*/true);
    } else {
        // With no party service to do the closing, the state goes back to the default mode itself.
        Leave();
    }
}

void PartyModeState::OnMatchEnded() {
    // From here on a drop of the connection changes nothing: the results are this client's own.
    _pluginDisconnectSubscription.reset();
    _matchFinishedSubscription.reset();
}

void PartyModeState::OnRelayDropped(const std::string& reason) {
    // Written before the checks, so that a drop during a rejoin leaves its reason for
    // ResumeRejoinedMatchAsync to put in its error.
    _dropReason = reason;
    if (_isRejoining || _isLeaving) {
        return;
    }
    const auto ui = ServiceController::TryGet<UIController>();
    // Behind the results the match is over for this player, so there is nothing to rejoin.
    if (ui && ui->TryGetCurrentScreen<PartyGameEndScreen>()) {
        return;
    }
    TryReconnect().Forget();
}

Task<> PartyModeState::TryReconnect() {
    // Raised before the first wait and lowered on the last line: OnRelayDropped starts no second
    // rejoin meanwhile, and OnExit waits for it.
    _isRejoining = true;
    // Linked to the state's token, so that an exit ends the rejoin as well as the time limit does.
    // The limit ignores the time scale, since a paused or slowed game must not stretch it.
    _rejoinSource.emplace(CancellationSource::Linked({Token()}));
    _rejoinSource->CancelAfter(RejoinSeconds, /*ignoreTimeScale=*/true);
    const CancellationToken token = _rejoinSource->Token();
    const auto loading = ServiceController::TryGet<LoadingView>();
    const auto rooms = ServiceController::TryGet<MultiplayerRoomService>();
    const auto party = ServiceController::TryGet<PartyModeService>();
    // The match's own room is preferred; the party's room stands in when no name was noted, and
    // without a party the name is empty.
    const std::string room = !_matchRoom.empty() ? _matchRoom : party ? party->PartyRoom() : std::string();
    VandorLogger::LogWarning("[PartyMode] The relay dropped this client, rejoining " + room, LogCategory::Multiplayer);
    _dropReason.clear();
    std::exception_ptr failure;
    try {
        co_await SetSessionAsideAsync(loading, rooms, token);
        co_await RejoinRoomAsync(rooms, room, token);
        co_await ResumeRejoinedMatchAsync(loading, token);
    } catch (...) {
        failure = std::current_exception();
    }
    // A session that could not start again has closed party mode already.
    const bool isLeaving = _isLeaving || _isClosingParty || Token().IsCancelled();
    _rejoinSource.reset();
    // Needs a standing taken before the teardown: without _stoodMatch there is nothing to show as
    // results, and the failure goes the ordinary way.
    if (failure && !isLeaving && _stoodMatch && IsServerGone(failure)) {
        // The host's game took the match's server with it: the match ends where it stood, as its end would have
        // ended it, and the player is told that the server is gone.
        VandorLogger::LogWarning("[PartyMode] The match's server is gone, so the match ends as it stood: " +
                                     Log::Describe(failure),
                                 LogCategory::Multiplayer);
        EndAsItStood();
    } else if (failure && !isLeaving) {
        // A room service that cannot be reached is the network's trouble, which the player is told of; anything
        // else is the game's own.
        const std::string message =
            "[PartyMode] Reconnecting to the room service or starting the online simulation failed: " +
            Log::Describe(failure);
        if (IsRoomUnreachable(failure)) {
            VandorLogger::LogWarning(message, LogCategory::Multiplayer);
        } else if (!IsCancellation(failure)) {
            VandorLogger::LogError(message, LogCategory::General);
        }
        // Reached also for a time limit that ran out, which arrives as a cancellation and is not
        // logged as an error above.
        co_await HandleReconnectFailure();
    }
    _stoodMatch.reset();
    // Comes last, because OnExit goes on with its own teardown as soon as this is false.
    _isRejoining = false;
}

void PartyModeState::EndAsItStood() {
    // Moved out, so that the standing is used once. The caller has checked that there is one,
    // which the dereference relies on.
    const PartyModeGameplayController::MatchEnd end = *std::exchange(_stoodMatch, std::nullopt);
    auto properties = end.EndStateProperties();
    if (!properties) {
        AbortConnectAndClosePartyMode();
        return;
    }
    properties->ServerGone = true;
    EventBus::FireGameFinishedAllModes(GameMode::PartyMode);
    PartyModeGameplayController::TrackMatchEnd(end);
    if (const auto flight = ServiceController::TryGet<FlightModeController>()) {
        flight->HideInGamePopup(/*playCallback=*/true);
    }
    // The reconnection overlay stays until the results are up.
    ServiceController::Get<GameFlowController>()->GameFsm().SwitchToState<PartyModeEndState>(std::move(properties));
}

Task<> PartyModeState::SetSessionAsideAsync(Handle<LoadingView> loading, Handle<MultiplayerRoomService> rooms,
                                            CancellationToken token) {
    if (loading) {
        co_await loading->ShowAsync(LoadingViewType::ReconnectionOverlay).WithCancellation(token);
    }
    if (const auto ui = ServiceController::TryGet<UIController>()) {
        ui->CloseTopScreen();
    }
    // A connection that only fell silent is ended here, so that nothing of the old session reaches the relay and
    // the room holds the seat for its return.
    if (rooms && rooms->Client() && rooms->Client() == _session.Client) {
        co_await rooms->HangUpAsync();
    }
    // Read before Disconnect, which ends the session and unloads the scene. Teams and elapsed time
    // go to OnMatchSceneLoaded for the resumed match, and the standing serves EndAsItStood if the
    // server is gone.
    if (const auto controller = ServiceController::TryGet<PartyModeGameplayController>()) {
        _rejoinTeams = controller->TeamIdByPlayerIdentity();
        _rejoinMatchSeconds = controller->MatchDurationInSeconds();
        _stoodMatch = controller->MatchAsItStands();
    }
    co_await Disconnect();
    // The teardown is not given the token, so a limit that ran out or an exit meanwhile is noticed
    // here.
    token.ThrowIfCancelled();
}

Task<> PartyModeState::RejoinRoomAsync(Handle<MultiplayerRoomService> rooms, std::string room,
                                       CancellationToken token) {
    // Polls until there is internet, with unscaled waits; the token is what ends the loop when
    // none comes back.
    while (!Reachability::IsOnline()) {
        co_await Wait::UnscaledSeconds(RejoinInternetPollSeconds, token);
    }
    Ref<RoomClient> client = rooms ? co_await rooms->TryReconnect(room, token) : Ref<RoomClient>();
    if (!client) {
        throw std::runtime_error("No seat to rejoin");
    }
    co_await Connect(std::move(client), token);
}

Task<> PartyModeState::ResumeRejoinedMatchAsync(Handle<LoadingView> loading, CancellationToken token) {
    // The match shows again once the relay's history has been played through.
    const auto match = ServiceController::TryGet<Online::LockstepMatchRunner>();
    // Asked anew at each use, because the runner can go away during the waits, and a kept pointer
    // could outlive its session.
    const auto runner = [match] { return match ? match->Runner() : nullptr; };
    // Ends on any of three things: the session is gone, it has caught up, or it awaits a new
    // match.
    co_await Wait::While([runner] { return runner() && runner()->IsCatchingUp() && !runner()->IsAwaitingNewMatch(); },
                         token);
    if (runner() && runner()->IsAwaitingNewMatch()) {
        // The match ended while this player was away, and the relay waits for the room's next one: this player must
        // not open it alone, and a goodbye lets the relay go at once.
        VandorLogger::LogWarning("[PartyMode] The match ended while this player was away", LogCategory::Multiplayer);
        match->Shutdown();
        co_await HandleReconnectFailure();
        co_return;
    }
    // Catching up can also end because the session stopped, so its state is checked. The reason
    // comes from a drop that OnRelayDropped noted meanwhile.
    if (runner() && runner()->State() != Lockstep::SessionState::Running) {
        throw std::runtime_error("The rejoined session ended at once" +
                                 (_dropReason.empty() ? std::string() : ": " + _dropReason));
    }
    // What the history's events raised at once belongs to moments that have passed.
    if (const auto texts = ServiceController::TryGet<FlyingTextController>()) {
        texts->ForceHideAll(/*includeZoneToasts=*/true);
    }
    if (const auto effects = ServiceController::TryGet<GamePlayTextEffectController>()) {
        effects->ForceStop();
    }
    if (loading) {
        co_await loading->HideAsync();
    }
    if (const auto flight = ServiceController::TryGet<FlightModeController>()) {
        flight->HideInGamePopup(/*playCallback=*/true);
    }
}

Task<> PartyModeState::HandleReconnectFailure() {
    if (const auto loading = ServiceController::TryGet<LoadingView>()) {
        co_await loading->HideAsync();
    }
    if (const auto flight = ServiceController::TryGet<FlightModeController>()) {
        flight->StopConnectionTracking();
        flight->HideInGamePopup(/*playCallback=*/true);
    }
    AbortConnectAndClosePartyMode();
}

void PartyModeState::TrySaveReplay() const {
    const auto replays = ServiceController::TryGet<LockstepReplayService>();
    const auto match = ServiceController::TryGet<Online::LockstepMatchRunner>();
    const Lockstep::SessionRunner* runner = match ? match->Runner() : nullptr;
    if (!Properties() || Properties()->Mode != SimulationPlayMode::Record || !replays || !runner ||
        !runner->Recording()) {
        return;
    }
    try {
        replays->WriteReplayFile(VandorReplayFile(*runner->Recording()));
    } catch (const std::exception& error) {
        // A replay that cannot be written is logged and let go, so that Disconnect still takes the
        // session down.
        VandorLogger::LogError(std::string("The replay could not be saved: ") + error.what());
    }
}

void PartyModeState::OnMatchSceneLoaded() {
    // The controller hands the finished match to the party's end state.
    // A rejoin starts the same match again: it is not counted a second time.
    const bool rejoined = std::exchange(_hasStartedMatch, true);
    const auto controller = ServiceController::Get<PartyModeGameplayController>();
    controller->OnGameModeLoaded(rejoined);
    if (rejoined) {
        // Teams and elapsed time are given back after the controller is set up as rejoined and
        // before the load is announced, so that listeners find a match that goes on: one set aside
        // at 95 s gets 95 back.
        controller->ResumeFrom(_rejoinTeams, _rejoinMatchSeconds);
    }
    EventBus::FireGameModeLoaded(controller);
    if (rejoined) {
        ServiceController::Get<GameManager>()->ExpectResumedGameStart();
    }
    EventBus::FireGameStartedAllModes(GameMode::PartyMode);
}

void PartyModeState::Leave() {
    ServiceController::Get<GameManager>()->SetGameModeWithTransition(GameMode::Default, {});
}

Task<> PartyModeState::Disconnect() {
    try {
        // The replay goes first, as the recording is read from the runner that is shut down below.
        TrySaveReplay();
        // Dropped before Shutdown, so that ending the session on purpose is not taken for a lost
        // relay or a failure, which would start a rejoin or close the party.
        _pluginDisconnectSubscription.reset();
        _matchFinishedSubscription.reset();
        _sessionFailedSubscription.reset();
        const auto loading = ServiceController::TryGet<LoadingView>();
        // During a rejoin the reconnection overlay is up already and stays; the party transition
        // is shown only when no loading view covers the screen.
        if (loading && !loading->IsVisible()) {
            co_await loading->ShowPartyModeTransition(CurrentModeMask());
        }
        if (const auto runner = ServiceController::TryGet<Online::LockstepMatchRunner>()) {
            runner->Shutdown();
        }
        ServiceController::Get<MainCameraController>()->Disable();
        co_await _sceneHandler->UnloadScene();
        _assets.reset();
    } catch (const OperationCancelled&) {
        throw;
    } catch (const std::exception& error) {
        // Logged instead of thrown, so that a failed teardown stops neither the exit nor the
        // rejoin.
        VandorLogger::LogError(
            std::string("[PartyMode] Disconnecting from the room service or shutting down the online simulation "
                        "failed: ") +
                error.what(),
            LogCategory::General);
    }
}

Task<> PartyModeState::OnExit() {
    // Set before the cancel, so that the rejoin sees it when it wakes and does not close the party
    // on top of this exit.
    _isLeaving = true;
    if (_rejoinSource) {
        _rejoinSource->Cancel();
    }
    // A rejoin under way ends at its next step; the session and the scene are then this exit's to take down.
    co_await Wait::While([this] { return _isRejoining; });
    if (const auto music = ServiceController::TryGet<MusicManager>()) {
        music->SwitchMusic(MusicFadeSeconds, MusicType::Ambient);
    }
    co_await Disconnect();
    _session = {};
    _isLeaving = false;
}

} // namespace Corvel
