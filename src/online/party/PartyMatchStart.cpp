// The party's way from its lobby into a match: the host's start, every member's start sequence, the host's settings
// and bots, the load signal, and the hand-off to the party-mode state.
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/math/Random.h"
#include "features/FeatureManager.h"
#include "flow/GameFlowController.h"
#include "flow/states/PartyModeState.h"
#include "gameplay/match/config/ConstantCharacterRotationSpeedConfig.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "online/lobby/PartyScreenView.h"
#include "online/lobby/RoomInviteService.h"
#include "online/lobby/modes/PartyModeSelector.h"
#include "online/party/GameModeConfig.h"
#include "online/party/GameModeUtils.h"
#include "online/party/PartyModeService.h"
#include "online/party/PartyReturnCoordinator.h"
#include "online/party/PartyRoomCoordinator.h"
#include "online/party/TeamBattleModeConfig.h"
#include "online/party/VovedAdezidConfig.h"
#include "online/party/maps/ArenaCatalog.h"
#include "online/party/maps/MapRotation.h"
#include "online/party/replays/LockstepReplayService.h"
#include "online/party/settings/PartyBotFiller.h"
#include "online/simulation/arena/CircularArena.h"
#include "online/simulation/content/SimulationAssets.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/notifications/LiveNotificationService.h"
#include "social/player/NakamaPlayerService.h"
#include "social/player/PlayerActivityService.h"
#include "social/session/NakamaService.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace Corvel {
namespace {

using namespace Simulation;

constexpr float StartPauseSeconds = 1.f;
constexpr int TeamBattlePlayers = 6;
// Upper bound for the number of teams and, separately, for the players per team when they are read
// from the room.
constexpr int MaxTeamShape = 6;
constexpr const char* PresenceMode = "VovedAdezid";
/// The fastest a match accepts; the offline game's "no limit" is far above it.
constexpr float MaxMatchSpeed = 100.f;

void LogError(const std::string& message) {
    VandorLogger::LogError(message, LogCategory::Multiplayer);
}

const TeamBattleModeConfig& TeamBattleMode() {
    return FeatureManager::Configuration().MultiplayerTeamBattleMode.Config();
}

int SegmentsOf(const std::shared_ptr<const ArenaConfig>& arena) {
    // A null arena and an arena that isn't a circle both fail the cast and give 0 segments.
    const auto* circle = dynamic_cast<const CircularArena*>(arena.get());
    return circle ? circle->SegmentCount() : 0;
}

std::int64_t RadiusOf(const std::shared_ptr<const ArenaConfig>& arena) {
    // The raw fixed-point value, in the same form as ArenaSizeRaw, with 0 for no arena.
    return arena ? arena->BoundingRadius().Raw : 0;
}

/// The local player as the match will know it: the profile's name and the skin worn.
RuntimePlayer LocalRuntimePlayer() {
    // Either service may be absent, and its fields then keep RuntimePlayer's defaults. A profile
    // without a display name gives an empty nickname.
    RuntimePlayer player;
    if (const auto players = ServiceController::TryGet<NakamaPlayerService>()) {
        player.PlayerNickname = players->GetPlayerData().DisplayName.value_or("");
    }
    if (const auto skins = ServiceController::TryGet<SkinController>(); skins && skins->GetCurrentSkin()) {
        player.SkinId = skins->GetCurrentSkin()->Id();
        player.OutfitId = skins->GetCurrentSkin()->GetOutfitId();
    }
    return player;
}

/// What every player of the room starts the match with, as the host set it.
void ApplyHostSettings(RuntimeConfig& runtimeConfig, const PartyHostOwnedSharedSettings& settings) {
    runtimeConfig.MaxPlayers = settings.TotalPlayers;
    runtimeConfig.MatchTimeSeconds = settings.MatchTime;
    runtimeConfig.RespawnTimeSeconds = settings.RespawnTime;
    runtimeConfig.AllowOwnTrailHit = settings.AllowOwnTrailHit;
    runtimeConfig.ConstantRotationSpeedEnabled = settings.ConstantRotationSpeedEnabled;
    runtimeConfig.EdgeSlideEnabled = settings.EdgeSlideEnabled;
    runtimeConfig.HandicapAwarenessEnabled = settings.HandicapAwarenessEnabled;
    runtimeConfig.ArenaName = settings.ArenaName;
    runtimeConfig.ArenaSizeRaw = settings.ArenaSizeRaw;
    runtimeConfig.ArenaSegmentCount = settings.ArenaSegmentCount;
    // The settings hold these values as floats, while the match config takes them as Fixed.
    runtimeConfig.ConstantRotationSpeedMultiplier = Fixed::FromFloat(settings.ConstantRotationSpeedMultiplier);
    runtimeConfig.PlayerMoveSpeed = Fixed::FromFloat(settings.PlayerMoveSpeed);
    runtimeConfig.SpeedIncreaseOnKill = Fixed::FromFloat(settings.SpeedIncreaseOnKill);
    // The cap is applied before the conversion, so a setting of 250 enters the match as 100 and a
    // setting of 40 stays 40.
    runtimeConfig.MaxPlayerSpeed = Fixed::FromFloat(std::min(settings.MaximumPlayerSpeed, MaxMatchSpeed));
    runtimeConfig.FriendlyBotHandicap = Fixed::FromFloat(settings.FriendlyBotHandicap);
    runtimeConfig.TeamBattleReviveEnabled = runtimeConfig.IsTeamBattle() && TeamBattleMode().ReviveEnabled;
}

} // namespace

const Simulation::RuntimeConfig& PartyModeService::SelectedRuntimeConfig() {
    const auto& selector = _modeSelector.TryGet();
    // The selector's config counts only if its mode is the current one. With no selector, no
    // config or a config of another mode, the assets' config for the current mode is used, so the
    // result follows CurrentGameMode(). It is a reference, which StartPartyMode copies by taking
    // its parameter by value.
    if (const RuntimeConfig* config = selector ? selector->CurrentConfig() : nullptr;
        config && config->GameMode == CurrentGameMode()) {
        return *config;
    }
    return Assets().ConfigFor(CurrentGameMode());
}

Simulation::SimulationAssets& PartyModeService::Assets() {
    // Loaded on first use and kept. The arena catalog is built from the same assets in the same
    // step, so once this has returned, both exist.
    if (!_assets) {
        _assets = SimulationAssets::Load();
        _arenaCatalog = std::make_unique<ArenaCatalog>(ArenaCatalog::Load(_assets));
    }
    return *_assets;
}

ArenaCatalog& PartyModeService::GetArenaCatalog() {
    // Called for its side effect: it creates the catalog that the next line dereferences.
    Assets();
    return *_arenaCatalog;
}

void PartyModeService::TriggerGameStart() {
    TriggerGameStartAsync().Forget();
}

Task<> PartyModeService::TriggerGameStartAsync() {
    // Members other than the room's master leave here, and their own start comes through
    // HandleStartSignal.
    if (!_roomCoordinator->IsMaster()) {
        co_return;
    }
    if (StartConfirmationProvider) {
        bool confirmed = false;
        try {
            confirmed = co_await StartConfirmationProvider();
        } catch (const OperationCancelled&) {
        }
        if (!confirmed) {
            SetMyselfReady(false);
            co_return;
        }
    }
    std::vector<std::string> kicked;
    // The coordinator fills `kicked` with the ids it put out. Each one is then remembered, taken
    // off the local party list and, if the invite service exists, kicked there too, all before the
    // start is published. The invite calls are not awaited, so a slow one doesn't hold up the
    // start.
    _roomCoordinator->KickNonReadyPlayers(kicked);
    const auto& invites = _invites.TryGet();
    for (const auto& id : kicked) {
        RememberKicked(id);
        RemovePlayerFromParty(id);
        if (invites) {
            invites->KickPlayer(id, _partyRoom).Forget();
        }
    }
    // The host becomes ready before the start goes out.
    _roomCoordinator->SetReady(true);
    _roomCoordinator->PublishStart();
}

void PartyModeService::StartLocalMatch() {
    StartPartyMode(SelectedRuntimeConfig()).Forget();
}

void PartyModeService::HandleStartSignal() {
    StartPartyMode(SelectedRuntimeConfig()).Forget();
}

// Runs the lobby's side of a start on this device. Without a room client it goes all the way into
// the match. In a room it ends once the bots are settled and the host has published the load
// signal, and HandleLoadSimulationSignal carries on from there. The config is taken by value
// because the coroutine is started without being awaited and can outlast the caller's reference.
Task<> PartyModeService::StartPartyMode(Simulation::RuntimeConfig runtimeConfig) {
    // A new source for each start replaces the one before, so its timeout counts from this start.
    // The token goes to the waits and bot announcements below, and running out of time surfaces
    // there as OperationCancelled.
    _startGameTokenSource.emplace();
    _startGameTokenSource->CancelAfter(StartSimulationTimeout);
    const CancellationToken startToken = _startGameTokenSource->Token();
    // On success nothing in this method lifts the block; LoadSimulation does so at its end. Both
    // catch branches therefore have to lift it themselves, or the lobby would stay locked after a
    // failed start.
    SetInteractionsBlocked(true);
    SettleLobbyForStart();
    try {
        if (!_roomCoordinator->Client()) {
            co_await StartAloneAsync(runtimeConfig, startToken);
        } else {
            co_await StartInRoomAsync(runtimeConfig, startToken);
        }
    } catch (const OperationCancelled&) {
        CallOffStart();
    } catch (const std::exception& failure) {
        SetInteractionsBlocked(false);
        if (!IsDisposed()) {
            LogError(std::string("[PartyMode] Failed to start party mode: ") + failure.what());
            OnLobbyClosed();
        }
    }
}

// Brings the party list and the screen to their final state before bots are counted. Both start
// paths subtract the size of _playersInParty from the match size, so someone still listed but not
// in the room would take a bot's place.
void PartyModeService::SettleLobbyForStart() {
    if (const auto& ui = _ui.TryGet()) {
        ui->CloseCurrentPopup();
    }
    if (const auto notices = ServiceController::TryGet<LiveNotificationService>()) {
        notices->Clear();
    }
    std::string master;
    // Remembers who is master at the moment of the start, for the return coordinator. Without a
    // known master the earlier value stays.
    if (_roomCoordinator->TryGetMasterUserId(master)) {
        _returnCoordinator->SetOriginalHost(master);
    }
    // Players expected back from an earlier match are no longer waited for. The room's expected
    // users are republished after the list is cleared, so that they reflect the empty list, and
    // listeners are told only if there was something to clear.
    if (!ExpectedReturningPlayers().empty()) {
        _returnCoordinator->ClearExpectedPlayers();
        RepublishExpectedUsers();
        OnPlayersInPartyUpdated.Raise();
    }
    _returnCoordinator->ClearPreviousPlayerData();
    // Applies the other members' visuals again from their current room properties, now that the
    // data kept from before is cleared.
    for (const RoomPlayer& player : _roomCoordinator->GetActivePlayersSortedByActorNumberExcludingKicked()) {
        if (!player.IsLocal) {
            HandlePlayerVisualPropertiesChanged(player);
        }
    }
    SetPlayersInPartyToActualOnesInTheRoom();
    // Who has not come by the start is not waited for: the match fills with bots.
    ForgetComingInvitees();
    OnGameSearchStarted.Raise();
    // Pending invites are withdrawn by the host alone, and only if there is a party room to name.
    if (IsCurrentHost() && !_partyRoom.empty()) {
        if (const auto& invites = _invites.TryGet()) {
            invites->CancelAllPendingInvites(_partyRoom).Forget();
        }
    }
}

Task<> PartyModeService::StartAloneAsync(Simulation::RuntimeConfig runtimeConfig, CancellationToken startToken) {
    // Uses the lifetime token, so the start's timeout doesn't interrupt the settings while they
    // are being filled in.
    co_await RefreshHostOwnedSettings(runtimeConfig, LifetimeToken());
    std::vector<std::string> exclude;
    if (const auto skins = ServiceController::TryGet<SkinController>(); skins && skins->GetCurrentSkin()) {
        exclude.push_back(skins->GetCurrentSkin()->Id());
    }
    // With a match for 6 and one player in the party, 5 bots are made. A party larger than the
    // match gives 0 rather than a negative count. The worn skin is excluded so that no bot is
    // generated with it.
    const int count = std::max(0, MatchPlayers() - static_cast<int>(_playersInParty.size()));
    _botFiller->SetBots(_botFiller->GenerateBots(count, exclude));
    co_await _botFiller->AnnounceBots(BotAnnouncementDuration, VisibleBotCount(), startToken);
    // The seats are refreshed after the bots are set, since by then the whole line-up is known.
    RefreshTeamBattleSeats(runtimeConfig);
    co_await Wait::UnscaledSeconds(StartPauseSeconds, startToken);
    // The empty client marks a match without a room: LoadSimulation then leaves the room callbacks
    // alone and reports an empty room name.
    co_await LoadSimulation(runtimeConfig, Ref<RoomClient>());
}

Task<> PartyModeService::StartInRoomAsync(Simulation::RuntimeConfig runtimeConfig, CancellationToken startToken) {
    // Closes the room for the length of the start; CallOffStart can open it again.
    _roomCoordinator->SetRoomOpen(false);
    if (IsCurrentHost()) {
        co_await RefreshHostOwnedSettings(runtimeConfig, LifetimeToken());
    }
    // Host and members alike run this step, which returns when the active players have all
    // reported the room as filled. The host publishes the load signal after it, so members have
    // finished their bot announcements before they are told to load.
    co_await FillRoomMultiplayerBots(BotAnnouncementDuration, startToken);
    if (IsCurrentHost()) {
        RefreshTeamBattleSeats(runtimeConfig);
        _roomCoordinator->PublishLoadSimulation(HostOwnedSettings);
    }
}

void PartyModeService::CallOffStart() {
    SetInteractionsBlocked(false);
    // Left standing, the start would make every member ignore a kick from now on.
    _roomCoordinator->PublishStartCalledOff();
    const auto& ui = _ui.TryGet();
    if (const Handle<PartyScreenView> screen = ui ? ui->TryGetCurrentScreen<PartyScreenView>() : nullptr) {
        screen->EnableButtons();
        // Takes away the bots' pedestals, which the announcement may already have filled when the
        // start was cancelled.
        screen->CleanupBotsPedestals();
        if (_roomCoordinator->IsInRoom()) {
            _roomCoordinator->SetRoomOpen(true);
        }
    }
    OnGameSearchCancelled.Raise();
}

Task<> PartyModeService::FillRoomMultiplayerBots(float duration, CancellationToken token) {
    if (IsCurrentHost()) {
        std::vector<std::string> exclude;
        // Collects the skins that the active members have published, so that the generated bots
        // avoid them. A member without a skin property adds nothing.
        for (const RoomPlayer& player : _roomCoordinator->GetActivePlayersSortedByActorNumberExcludingKicked()) {
            if (const auto skin = player.GetString(PartyRoomKeys::Skin)) {
                exclude.push_back(*skin);
            }
        }
        const int count = std::max(0, MatchPlayers() - static_cast<int>(_playersInParty.size()));
        _roomCoordinator->PublishBots(_botFiller->GenerateBots(count, exclude));
    }
    // Members wait here for the host's bots. The room's Bots key ends the wait as well as a
    // non-empty list does, because a full party gets an empty list and would otherwise wait until
    // the timeout. Losing the client or the room also ends it.
    co_await Wait::While(
        [this] {
            const auto client = _roomCoordinator->Client();
            const RoomState* room = client ? client->CurrentRoom() : nullptr;
            return _botFiller->Bots().empty() && room && !room->Properties.contains(PartyRoomKeys::Bots);
        },
        token);
    co_await _botFiller->AnnounceBots(duration, VisibleBotCount(), token);
    // This device's own mark has to be published before the wait below, because that wait includes
    // the local player if they are among the active ones. The active players are read anew on each
    // check, so someone who leaves no longer holds up the rest.
    _roomCoordinator->PublishRoomFilled();
    co_await Wait::Until(
        [this] {
            return std::ranges::all_of(_roomCoordinator->GetActivePlayersSortedByActorNumberExcludingKicked(),
                                       [](const RoomPlayer& player) {
                                           return RoomValues::IsTrue(player.Properties, PartyRoomKeys::RoomFilled);
                                       });
        },
        token);
}

// Finds the arena whose radius and segments the settings may need. The order is the named arena
// from the catalog, then the match settings' own arena if the name is empty or unknown. Null comes
// back only when there are no settings or when their own arena is null, and RadiusOf and
// SegmentsOf turn null into 0.
Task<std::shared_ptr<const Simulation::ArenaConfig>>
PartyModeService::ResolveSourceArena(const Simulation::MatchSettings* settings, std::string arenaName,
                                     CancellationToken token) {
    if (!settings) {
        co_return nullptr;
    }
    if (arenaName.empty()) {
        co_return settings->Arena;
    }
    // The callers go through Assets() to find the match settings, and that also builds the
    // catalog, so it normally exists by this point.
    if (!_arenaCatalog) {
        LogError("[PartyMode] Arena catalog not assigned, keeping default");
        co_return settings->Arena;
    }
    auto arena = co_await _arenaCatalog->TryGetAsync(arenaName, token);
    if (!arena) {
        LogError("[PartyMode] Arena '" + arenaName + "' not in the catalog, keeping default");
        co_return settings->Arena;
    }
    co_return arena;
}

int PartyModeService::ResolveTotalPlayers(const Simulation::RuntimeConfig& runtimeConfig, const MapEntry* map) const {
    if (runtimeConfig.IsTeamBattle()) {
        // An override or a team shape can ask for another number, but it affects only the warning.
        // Three teams of 2 give 6 and pass silently; two teams of 4 give 8, which is logged, and
        // the result is still 6.
        const int wanted =
            DebugOverrideMaxPlayers >= 1 ? DebugOverrideMaxPlayers : _teamBattleTeamCount * _teamBattlePlayersPerTeam;
        if (wanted != TeamBattlePlayers) {
            VandorLogger::LogWarning(fmt::format("[PartyMode] TeamBattle is pinned to {} players, ignoring the "
                                                 "requested {}.",
                                                 TeamBattlePlayers, wanted),
                                     LogCategory::Multiplayer);
        }
        return TeamBattlePlayers;
    }
    // The map decides the headcount, or the default without a map. An override below 1 means none
    // is set; otherwise it replaces the map's number and is held between the default and the match
    // limit.
    const int players = map ? map->Players : MapEntry::DefaultPlayers;
    if (DebugOverrideMaxPlayers < 1) {
        return players;
    }
    const int clamped =
        std::clamp(DebugOverrideMaxPlayers, MapEntry::DefaultPlayers, MultiplayerLimits::MaxMatchPlayers);
    if (clamped != DebugOverrideMaxPlayers) {
        VandorLogger::LogWarning(
            fmt::format("[PartyMode] Cheat asked for {} players, clamped to {}.", DebugOverrideMaxPlayers, clamped),
            LogCategory::Multiplayer);
    }
    return clamped;
}

// Fills HostOwnedSettings, from which PublishLoadSimulation and LoadSimulation later take their
// values. The config parameter is only read to choose the mode, its maps and its match settings.
Task<> PartyModeService::RefreshHostOwnedSettings(Simulation::RuntimeConfig runtimeConfig, CancellationToken token) {
    const GameModeConfig& mode = GameModeUtils::GetConfig(runtimeConfig.GameMode);
    auto rotation = _mapRotations.find(runtimeConfig.GameMode);
    // Map lists are parsed once per mode. A failed parse is stored as an empty entry, so later
    // matches find it, skip the parsing and don't log the error again.
    if (rotation == _mapRotations.end()) {
        auto created = MapRotation::TryCreate(mode.MapsJson);
        if (!created) {
            LogError(fmt::format("[PartyMode] Failed to parse maps for {}, falling back to the authored arena for the "
                                 "rest of the session. Json: {}",
                                 Enum::Name(runtimeConfig.GameMode), mode.MapsJson));
        }
        rotation = _mapRotations.emplace(runtimeConfig.GameMode, std::move(created)).first;
    }
    // Picks once and uses that entry for shape, size and headcount, so the three belong to the
    // same map.
    const MapEntry* map = rotation->second ? &rotation->second->Pick() : nullptr;
    ResolveTeamBattleComposition(runtimeConfig);
    // The debug name wins over the map's shape. With neither, the name is empty and
    // ResolveSourceArena returns the match settings' own arena.
    const std::string arenaName = !DebugOverrideArenaName.empty() ? DebugOverrideArenaName
                                  : map                           ? map->Shape
                                                                  : std::string();
    const auto arena =
        co_await ResolveSourceArena(Assets().FindMatchSettings(runtimeConfig.MatchSettings), arenaName, token);
    auto& settings = HostOwnedSettings;
    settings.MatchTime = DebugOverrideMatchTimeSeconds >= 1 ? DebugOverrideMatchTimeSeconds : mode.MatchDuration;
    settings.RespawnTime = mode.RespawnTime;
    settings.PlayerMoveSpeed = mode.PlayerMoveSpeed;
    settings.SpeedIncreaseOnKill = mode.SpeedIncreaseOnKill;
    settings.EdgeSlideEnabled = mode.EdgeSlideEnabled;
    settings.FriendlyBotHandicap = mode.FriendlyBotHandicap;
    settings.HandicapAwarenessEnabled = mode.HandicapAwarenessEnabled;
    settings.MaximumPlayerSpeed = FeatureManager::Configuration().Gameplay.Config().MaximumPlayerSpeed;
    settings.AllowOwnTrailHit = FeatureManager::Configuration().VovedAdezid.Config().AllowOwnTrailHit;
    settings.TeamBattleTeamCount = _teamBattleTeamCount;
    settings.TeamBattlePlayersPerTeam = _teamBattlePlayersPerTeam;
    settings.TeamBattleWinPercent = TeamBattleMode().WinTerritoryPercent;
    settings.ArenaName = arenaName;
    if (DebugOverrideArenaSize > 0) {
        settings.ArenaSizeRaw =
            static_cast<std::int64_t>(std::clamp(DebugOverrideArenaSize, MapEntry::MinSize, MapEntry::MaxSize)) << 16;
    } else if (map) {
        // Shifts a whole size into the raw fixed-point form with 16 fraction bits: 30 becomes 30 *
        // 65536 = 1966080. The debug size above takes the same path after clamping, while the
        // radius below is already raw and must not be shifted.
        settings.ArenaSizeRaw = static_cast<std::int64_t>(map->Size) << 16;
    } else {
        settings.ArenaSizeRaw = RadiusOf(arena);
    }
    settings.ArenaSegmentCount = SegmentsOf(arena);
    settings.TotalPlayers = ResolveTotalPlayers(runtimeConfig, map);
    const auto& rotationFeature = FeatureManager::Configuration().ConstantCharacterRotationSpeed;
    settings.ConstantRotationSpeedEnabled = rotationFeature.IsEnabled();
    settings.ConstantRotationSpeedMultiplier = rotationFeature.Config().RotationSpeedMultiplier;
}

void PartyModeService::HandleLoadSimulationSignal() {
    HandleLoadSimulationSignalAsync(LifetimeToken()).Forget();
}

// Rebuilds the host's settings from the room's properties and loads the match with them. Values
// the room doesn't hold fall back to this device's own configuration, apart from the headcount,
// which has no fallback and ends the load with an error.
Task<> PartyModeService::HandleLoadSimulationSignalAsync(CancellationToken token) {
    auto& room = *_roomCoordinator;
    auto& settings = HostOwnedSettings;
    RuntimeConfig runtimeConfig = SelectedRuntimeConfig();
    const GameModeConfig& mode = GameModeUtils::GetConfig(runtimeConfig.GameMode);
    if (!room.TryGetTotalPlayers(settings.TotalPlayers)) {
        PartyModeErrorHandler::HandleRoomError(PartyErrorCodes::MissingMatchHeadcount, PartyErrorPhase::GameStart,
                                               DisconnectCause::None, "TotalPlayers not found in room properties.");
        co_return;
    }
    // The TryGet call in the first argument has already written the field when it succeeds, so
    // there is nothing left to do. `field` is bound by reference, which keeps the argument order
    // from mattering. A null `missing` applies the fallback without logging.
    const auto orDefault = [](bool found, auto& field, auto fallback, const char* missing) {
        if (!found) {
            field = fallback;
            if (missing) {
                LogError(fmt::format("[PartyMode] {} not found in room properties. Setting default.", missing));
            }
        }
    };
    orDefault(room.TryGetMatchTime(settings.MatchTime), settings.MatchTime, mode.MatchDuration, "Match time");
    orDefault(room.TryGetRespawnTime(settings.RespawnTime), settings.RespawnTime, mode.RespawnTime, "Respawn time");
    orDefault(room.TryGetAllowOwnTrailHit(settings.AllowOwnTrailHit), settings.AllowOwnTrailHit,
              FeatureManager::Configuration().VovedAdezid.Config().AllowOwnTrailHit, "AllowOwnTrailHit");
    ReadTeamBattleShape(room, runtimeConfig);
    orDefault(room.TryGetTeamBattleWinPercent(settings.TeamBattleWinPercent), settings.TeamBattleWinPercent,
              TeamBattleMode().WinTerritoryPercent, "TeamBattleWinPercent");
    const auto& rotationFeature = FeatureManager::Configuration().ConstantCharacterRotationSpeed;
    settings.ConstantRotationSpeedEnabled = rotationFeature.IsEnabled();
    settings.ConstantRotationSpeedMultiplier = rotationFeature.Config().RotationSpeedMultiplier;
    orDefault(room.TryGetConstantRotationSpeedEnabled(settings.ConstantRotationSpeedEnabled),
              settings.ConstantRotationSpeedEnabled, rotationFeature.IsEnabled(), "ConstantRotationSpeedEnabled");
    orDefault(room.TryGetConstantRotationSpeedMultiplier(settings.ConstantRotationSpeedMultiplier),
              settings.ConstantRotationSpeedMultiplier, rotationFeature.Config().RotationSpeedMultiplier, nullptr);
    orDefault(room.TryGetPlayerMoveSpeed(settings.PlayerMoveSpeed), settings.PlayerMoveSpeed, mode.PlayerMoveSpeed,
              "PlayerMoveSpeed");
    orDefault(room.TryGetSpeedIncreaseOnKill(settings.SpeedIncreaseOnKill), settings.SpeedIncreaseOnKill,
              mode.SpeedIncreaseOnKill, "SpeedIncreaseOnKill");
    orDefault(room.TryGetMaxPlayerSpeed(settings.MaximumPlayerSpeed), settings.MaximumPlayerSpeed,
              FeatureManager::Configuration().Gameplay.Config().MaximumPlayerSpeed, "Max Speed");
    orDefault(room.TryGetEdgeSlideEnabled(settings.EdgeSlideEnabled), settings.EdgeSlideEnabled, mode.EdgeSlideEnabled,
              nullptr);
    orDefault(room.TryGetFriendlyBotHandicap(settings.FriendlyBotHandicap), settings.FriendlyBotHandicap,
              mode.FriendlyBotHandicap, nullptr);
    orDefault(room.TryGetHandicapAwarenessEnabled(settings.HandicapAwarenessEnabled), settings.HandicapAwarenessEnabled,
              mode.HandicapAwarenessEnabled, nullptr);
    orDefault(room.TryGetArenaName(settings.ArenaName), settings.ArenaName, std::string(), "Arena name");
    // The name has to be read before this and the arena resolved before the next two reads, whose
    // fallbacks are its radius and segment count.
    const auto arena =
        co_await ResolveSourceArena(Assets().FindMatchSettings(runtimeConfig.MatchSettings), settings.ArenaName, token);
    orDefault(room.TryGetArenaSizeRaw(settings.ArenaSizeRaw), settings.ArenaSizeRaw, RadiusOf(arena), "Arena size");
    orDefault(room.TryGetArenaSegmentCount(settings.ArenaSegmentCount), settings.ArenaSegmentCount, SegmentsOf(arena),
              "Arena segment count");
    // The service may have ended while the arena was loading, so this stops before the hand-off
    // begins.
    token.ThrowIfCancelled();
    co_await LoadSimulation(std::move(runtimeConfig), room.Client());
}

/// The teams and seats that the host put in the room; its own choice of teams when the room names none.
void PartyModeService::ReadTeamBattleShape(const PartyRoomCoordinator& room, const RuntimeConfig& runtimeConfig) {
    int teams = 0;
    int perTeam = 0;
    if (room.TryGetTeamBattleComposition(teams, perTeam)) {
        // Each number is held to 1 to 6 on its own, so a room value of 0 teams becomes 1 and 9
        // players per team become 6.
        _teamBattleTeamCount = std::clamp(teams, 1, MaxTeamShape);
        _teamBattlePlayersPerTeam = std::clamp(perTeam, 1, MaxTeamShape);
    } else {
        ResolveTeamBattleComposition(runtimeConfig);
    }
    std::string seats;
    if (room.TryGetTeamBattleSeats(seats)) {
        HostOwnedSettings.TeamBattleSeatsJson = seats;
        ApplyTeamBattleSeatsJson(seats);
    } else {
        // Both the stored text and the seats taken from it are cleared together, so that seats
        // from an earlier match don't carry over.
        HostOwnedSettings.TeamBattleSeatsJson.clear();
        ClearTeamBattleSeats();
    }
}

// The common end of both paths, alone and in a room. It expects HostOwnedSettings, the bots and
// the team shape to be settled, combines them with the local player and switches the game to the
// party-mode state.
Task<> PartyModeService::LoadSimulation(Simulation::RuntimeConfig runtimeConfig, Ref<RoomClient> client) {
    // The start sequence is over at this point, so its timeout must not call off a match that is
    // loading. The state switch below runs on the lifetime token instead.
    CancelSource(_startGameTokenSource);
    if (const auto& activity = _activity.TryGet()) {
        const std::string room = client && client->CurrentRoom() ? client->CurrentRoom()->Name : std::string();
        activity->SetStatus(PlayerActivityStatus::CreatePlaying(room, PresenceMode));
    }
    RuntimePlayer player = LocalRuntimePlayer();
    const auto& settings = HostOwnedSettings;
    runtimeConfig.Bots = _botFiller->Bots();
    runtimeConfig.Seed = static_cast<std::int32_t>(Random::Stream().NextBits());
    ApplyHostSettings(runtimeConfig, settings);
    if (runtimeConfig.IsTeamBattle()) {
        runtimeConfig.TeamBattleTeamCount = _teamBattleTeamCount;
        runtimeConfig.TeamBattlePlayersPerTeam = _teamBattlePlayersPerTeam;
        runtimeConfig.TeamBattleWinTerritoryPercent = settings.TeamBattleWinPercent;
        // Takes both the player and the config, so it has to run before they are moved into the
        // properties.
        ApplyTeamBattleSeats(player, runtimeConfig);
    }
    if (client) {
        // In a room, the lobby's callbacks are removed before the client is handed to the match.
        _roomCoordinator->UnregisterRoomCallbacks();
    }
    auto properties = std::make_shared<PartyModeProperties>();
    properties->RuntimeConfig = std::move(runtimeConfig);
    properties->RuntimePlayer = std::move(player);
    const auto replays = ServiceController::TryGet<LockstepReplayService>();
    // Debug builds always record; others do so only if the replay service exists and has saving
    // switched on.
    const bool records = NakamaService::IsDebugBuild() || (replays && replays->SaveReplay);
    properties->Mode = records ? SimulationPlayMode::Record : SimulationPlayMode::Play;
    properties->Client = client;
    if (const auto flow = ServiceController::TryGet<GameFlowController>()) {
        co_await flow->GameFsm().SwitchToStateAsync<PartyModeState>(std::move(properties), LifetimeToken());
    }
    // Lifted after the switch has been awaited, so the lobby can't be used during the change. It
    // is also reached when there is no flow controller.
    SetInteractionsBlocked(false);
}

} // namespace Corvel
