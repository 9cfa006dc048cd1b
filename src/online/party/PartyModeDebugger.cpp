/*
 * Fills one section of the debug menu. Fields read live state through lambdas or take a snapshot
 * while the section is drawn, and write into the services or their static debug overrides. The
 * party and room services are fetched at the moment of use and may be absent, so a field then
 * falls back to a dash, a default or no action. Actions that have to wait run as coroutines bound
 * to the service's lifetime. A simulated connection loss spans several calls: Drop begins it,
 * _droppedClient remembers it, and the disconnect event, a reconnect or a later Drop on another
 * client ends it.
 */
#include "online/party/PartyModeDebugger.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "core/signals/GameMode.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/data/Numbers.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameManager.h"
#include "online/lobby/RoomInviteService.h"
#include "online/lobby/modes/PartyModeSelector.h"
#include "online/party/GameModeUtils.h"
#include "online/party/MultiplayerRoomService.h"
#include "online/party/PartyModeService.h"
#include "online/party/PartyRoomCoordinator.h"
#include "online/party/TeamBattleModeConfig.h"
#include "online/party/errors/PartyModeErrorHandler.h"
#include "online/party/settings/PartyBotFiller.h"
#include "online/simulation/Frame.h"
#include "online/simulation/model/MatchComponents.h"
#include "online/views/common/ViewHelpers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

constexpr int MaxTeamPick = 5;
// Upper limit for both the team count and the players per team. Those are amounts, so 0 is stepped
// over, while a team pick counts from 0 and has its own limit.
constexpr int MaxTeamShape = 6;
constexpr float ExitDelaySeconds = 0.02f;
constexpr float BotKillDelaySeconds = 5.f;

constexpr float RespawnRefreshDelaySeconds = 0.5f;

} // namespace

// Stepping down from 1 arrives as value 0 with previous 1 and gives -1; stepping up from -1
// arrives as 0 with previous -1 and gives 1. Other values are clamped: 9 becomes 6 and -4 becomes
// -1. The result is therefore never 0.
int PartyModeDebugger::SkipZero(int value, int previous) {
    if (value == 0) {
        value = previous < 1 ? 1 : -1;
    }
    value = std::min(value, MaxTeamShape);
    return value < 0 ? -1 : value;
}

void PartyModeDebugger::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Party Mode", 0);
    EventBus::GameModeLoaded.Subscribe(this, &PartyModeDebugger::OnGameModeLoaded);
}

void PartyModeDebugger::OnDispose() {
    VandorDebugger::TryRemove(this);
    EventBus::GameModeLoaded.Unsubscribe(this, &PartyModeDebugger::OnGameModeLoaded);
    // Drop adds this handler, not the initialization. Removing it here covers a disposal in the
    // middle of a simulated drop, after which the room service would otherwise still call into
    // this object.
    if (const auto& rooms = _rooms.TryGet()) {
        rooms->OnClientDisconnected.Unsubscribe(this, &PartyModeDebugger::OnDropEnded);
    }
}

void PartyModeDebugger::DrawDebuggerMenu(FieldGroup& group) {
    DrawRoom(group);
    DrawTeams(group);
    DrawMaps(group);
    DrawCheats(group);
    DrawErrors(group);
    DrawConnection(group);
}

std::string PartyModeDebugger::RoomText() const {
    const auto& party = _party.TryGet();
    const auto& rooms = _rooms.TryGet();
    const std::string partyRoom = party && !party->PartyRoom().empty() ? party->PartyRoom() : "-";
    // The label asks for its text again and again, so each step is checked: there may be no room
    // service, a service without a client, or a client that is in no room.
    const RoomState* room = rooms && rooms->Client() ? rooms->Client()->CurrentRoom() : nullptr;
    return fmt::format("Party: {}\nRoom: {}\nRegion: {}  State: {}", partyRoom, room ? room->Name : "-",
                       rooms ? rooms->Region() : "-",
                       rooms ? Enum::Name(rooms->State()) : Enum::Name(ConnectionState::Disconnected));
}

void PartyModeDebugger::DrawRoom(FieldGroup& group) {
    group.LabelField("Room", [this] { return RoomText(); });
    // A choice goes to the selector and not straight to the party service, which hears of it in
    // HandleModeSelected and, for a host in a room, publishes it. Without a selector the choice
    // has no effect.
    group.EnumField<MultiplayerGameMode>(
        "Game Mode", false, MultiplayerGameMode::PaintBrawl,
        [](MultiplayerGameMode mode) {
            if (const auto selector = ServiceController::TryGet<PartyModeSelector>()) {
                selector->Select(mode);
            }
        },
        [this] { return _party.TryGet() ? _party->CurrentGameMode() : MultiplayerGameMode::PaintBrawl; });
    group.ToggleField("TB Overview Spectate", Online::SpectatorViewOptions::OverviewEnabled);
    group.ToggleField("TB Overview Instant Zoom", Online::SpectatorViewOptions::OverviewInstantZoom);
    group.SpinnerField(
        "TB Win %", FeatureManager::Configuration().MultiplayerTeamBattleMode.Config().WinTerritoryPercent,
        [](int value) {
            FeatureManager::Configuration().MultiplayerTeamBattleMode.Config().WinTerritoryPercent = value;
        },
        [] { return FeatureManager::Configuration().MultiplayerTeamBattleMode.Config().WinTerritoryPercent; });
}

std::string PartyModeDebugger::PicksText() const {
    const auto describe = [](int pick) { return pick < 0 ? std::string("random") : fmt::format("Team {}", pick); };
    const auto& rooms = _rooms.TryGet();
    const RoomState* room = rooms && rooms->Client() ? rooms->Client()->CurrentRoom() : nullptr;
    if (!room) {
        return "me: " + describe(MultiplayerRoomService::DebugTeamPick);
    }
    std::string text;
    for (const auto& [actor, player] : room->Players) {
        // A player without a published pick yields a null pointer here, which becomes -1 and reads
        // as "random". The local player's value comes from the static field instead of the room's
        // properties, so the own choice shows even where the room does not carry it.
        const auto* pick = RoomValues::Find<std::int32_t>(player.Properties, PartyRoomKeys::TeamPick);
        const int value = player.IsLocal ? MultiplayerRoomService::DebugTeamPick : (pick ? *pick : -1);
        text += fmt::format("{}: {}\n", player.Nickname, describe(value));
    }
    // Each player's line ends in a newline, and the last one would leave an empty row. The check
    // is needed because pop_back on an empty string is undefined.
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

void PartyModeDebugger::DrawTeams(FieldGroup& group) {
    group.LabelField("TB Teams (picks rule the seats):");
    group.SpinnerField(
        "My Team (-1 = random)", MultiplayerRoomService::DebugTeamPick,
        [this](int value) {
            // Team 0 is a real pick, so SkipZero is not used here: 0 stays 0, 8 becomes 5 and -3
            // becomes -1.
            const int pick = value < 0 ? -1 : std::min(value, MaxTeamPick);
            if (const auto& rooms = _rooms.TryGet()) {
                rooms->SetTeamPick(pick);
            } else {
                MultiplayerRoomService::DebugTeamPick = pick;
            }
        },
        [] { return MultiplayerRoomService::DebugTeamPick; });
    group.SpinnerField(
        "TB Team Count (-1 = auto)", PartyModeService::DebugOverrideTeamBattleTeamCount,
        [](int value) {
            auto& field = PartyModeService::DebugOverrideTeamBattleTeamCount;
            // The old override is passed as the previous value before it is overwritten; that is
            // how SkipZero tells a step up from a step down.
            field = SkipZero(value, field);
        },
        [] { return PartyModeService::DebugOverrideTeamBattleTeamCount; });
    group.SpinnerField(
        "TB Players Per Team (-1 = auto)", PartyModeService::DebugOverrideTeamBattlePlayersPerTeam,
        [](int value) {
            auto& field = PartyModeService::DebugOverrideTeamBattlePlayersPerTeam;
            field = SkipZero(value, field);
        },
        [] { return PartyModeService::DebugOverrideTeamBattlePlayersPerTeam; });
    group.LabelField("Picks", [this] { return PicksText(); });
}

void PartyModeDebugger::DrawMaps(FieldGroup& group) {
    group.LabelField("Map Test (host rules the room):");
    const auto arenas = [this] {
        const auto mark = [](const std::string& name) {
            return name == PartyModeService::DebugOverrideArenaName ? name + " ✓" : name;
        };
        std::vector<ListFieldItem> items;
        items.emplace_back(PartyModeService::DebugOverrideArenaName.empty() ? "Default ✓" : "Default",
                           "From map config", "Default");
        if (_party.TryGet()) {
            for (const ArenaCatalog::Entry& arena : _party->GetArenaCatalog().Arenas()) {
                // The tick belongs to the visible text only. The id stays the bare arena name,
                // because it is stored as the override and mark compares names with that override.
                items.emplace_back(mark(arena.Name), "From the catalogue", arena.Name);
            }
        }
        return items;
    };
    const auto shown = arenas();
    group.ListField(
        "Arena", shown, static_cast<int>(shown.size()),
        [this](const std::string& id) {
            // The id "Default" is stored as an empty name, which is what the first list item tests
            // for its own tick. The refresh then redraws the section so that the tick moves.
            PartyModeService::DebugOverrideArenaName = id == "Default" ? std::string() : id;
            VandorDebugger::TryRefresh(this);
        },
        arenas);
    group.NumberField("Arena Size (0 = from config)", PartyModeService::DebugOverrideArenaSize);
    group.NumberField("Total Players (incl. you)", PartyModeService::DebugOverrideMaxPlayers);
    group.LabelField("Resolved players", [this] {
        return fmt::format("{} seats / {} players", PartyModeService::LobbySeats,
                           _party.TryGet() ? _party->MatchPlayers() : PartyModeService::LobbySeats);
    });
    group.FloatField("Override match time", static_cast<float>(PartyModeService::DebugOverrideMatchTimeSeconds),
                     [](float seconds) {
                         // Rounds to whole seconds, with halves going to the even neighbour in the
                         // default rounding mode: 90.5 becomes 90 and 91.5 becomes 92. A plain
                         // cast would cut 90.9 down to 90.
                         PartyModeService::DebugOverrideMatchTimeSeconds = static_cast<int>(std::nearbyint(seconds));
                     });
    group.ToggleField("No Bots", _party.TryGet() && _party->BotFiller().NoBots, [this](bool noBots) {
        if (_party.TryGet()) {
            _party->BotFiller().NoBots = noBots;
        }
    });
    group.ToggleField("Immediately Exit", _immediatelyExit);
    group.ToggleField("Force Online Bot Match", _party.TryGet() && _party->ForceOnlineMatch, [this](bool forced) {
        if (_party.TryGet()) {
            _party->ForceOnlineMatch = forced;
        }
    });
}

void PartyModeDebugger::DrawCheats(FieldGroup& group) {
    group.ButtonField("Force Exit", [] { SROptions::ForceExitMultipayer(); });
    group.ButtonField("Set Target Network", [] { SROptions::SetTargetCondition(); });
    group.ButtonField("Set Mobile Network", [] { SROptions::SetMobileNetworkCondition(); });
    group.ButtonField("Set Bad Cafe Wifi", [] { SROptions::SetBadCafeWifiCondition(); });
    group.ButtonField("Simulate Disconnection", [] { SROptions::SimulateDisconnection(); });
    group.ButtonField("Toggle God Mode", [this] { _options.ToggleGodMode(); });
    group.ButtonField("KillAllBots", [this] { _options.KillAllBots(); });
    group.ButtonField("Self-Kill Bots in 5s", [this] { KillBotsLaterAsync().Forget(); });
    group.ToggleField("Toggle MiniMap Icons", true, [](bool shown) { SROptions::ToggleMinimapIcons(shown); });
    group.ToggleField("Toggle Bots Freeze", false, [](bool frozen) { SROptions::ToggleFreezeBots(frozen); });
    // The mode is looked up at each read and write, so after a change of mode the spinner edits
    // the new mode's config. Negative input is raised to 0.
    group.SpinnerField(
        "Respawn time (per mode, synced)", CurrentModeConfig().RespawnTime,
        [this](int seconds) { CurrentModeConfig().RespawnTime = std::max(seconds, 0); },
        [this] { return CurrentModeConfig().RespawnTime; });
    group.LabelField("Current respawn time:", [] { return fmt::format("{} seconds", CurrentRespawnSeconds()); });
    // The label above reads the cheat from a verified simulation frame, which comes later than
    // this call. The delayed refresh gives it time; one made at once could still show the old
    // seconds.
    group.FloatField("Set respawn time (mid-match)", 3.f, [this](float seconds) {
        _options.SetRespawnTime(seconds);
        RefreshLaterAsync().Forget();
    });
    group.ButtonField("RefreshBotsList", [this] { VandorDebugger::TryRefresh(this); });
    group.ListField("Select bot to control", SROptions::GetBotsList(), 5, [this](const std::string& id) {
        SROptions::TakeControlOverBot(id);
        VandorDebugger::TryRefresh(this);
    });
    group.ButtonField("UnfreezeSelectedBot", [] { SROptions::ToggleFreezeControlledBot(false); });
    group.ButtonField("ReleaseControlToPlayer", [] { SROptions::ReleaseControlToPlayer(false); });
}

void PartyModeDebugger::DrawErrors(FieldGroup& group) {
    using Category = PartyModeErrorHandler::DebugErrorCategory;
    group.LabelField("Error Tests:");
    // Choosing a category raises no error by itself. It stores the mapped code for the button
    // below, which uses the member's initial value until a choice is made.
    group.EnumField<Category>("ErrorCode", false, Category::PartyFull, [this](Category category) {
        _failToJoinRoomErrorCode = PartyModeErrorHandler::DebugErrorCodeMapping.at(category);
    });
    group.ButtonField("Fail to JoinRoom", [this] {
        PartyModeErrorHandler::HandleRoomError(_failToJoinRoomErrorCode, PartyErrorPhase::Debug, DisconnectCause::None,
                                               "Debug force fail to join room.");
    });
    const auto invites = ServiceController::TryGet<RoomInviteService>();
    group.ToggleField("Fail Invite Send", invites && invites->DebugFailSendInvite, [](bool fail) {
        if (const auto service = ServiceController::TryGet<RoomInviteService>()) {
            service->DebugFailSendInvite = fail;
        }
    });
    group.ButtonField("Clear Invite Cooldowns", [] {
        if (const auto service = ServiceController::TryGet<RoomInviteService>()) {
            service->ClearOfflineInviteCooldowns();
        }
    });
}

void PartyModeDebugger::DrawConnection(FieldGroup& group) {
    group.LabelField("Connection Tests:");
    group.ButtonField("Drop (timeout, seat active ~10s)", [this] { Drop(); });
    group.ButtonField("Disconnect (seat inactive now)", [this] {
        if (const auto& rooms = _rooms.TryGet()) {
            rooms->HangUpAsync().Forget();
        }
    });
    group.ButtonField("Clear Seat Memory", [] { RoomClient::ResetReconnectionRecord(); });
    group.ButtonField("Reconnect Now (connects if disconnected)", [this] { Reconnect(); });
}

void PartyModeDebugger::Drop() {
    const auto& rooms = _rooms.TryGet();
    if (rooms && _droppedClient && _droppedClient != rooms->Client()) {
        // That drop was ended by hanging up (a match's rejoin does), which the service does not report.
        EndDrop();
    }
    // A press while the current client's drop is still running is ignored; otherwise the handler
    // would be subscribed a second time for the same drop.
    if (!rooms || !rooms->Client() || _droppedClient) {
        return;
    }
    // The client is remembered and the handler subscribed before the loss begins, so that a
    // disconnect reported at once finds both in place.
    _droppedClient = rooms->Client();
    rooms->OnClientDisconnected.Subscribe(this, &PartyModeDebugger::OnDropEnded);
    _droppedClient->SimulateConnectionLoss();
}

void PartyModeDebugger::OnDropEnded(DisconnectCause /*cause*/) {
    if (const auto& rooms = _rooms.TryGet()) {
        rooms->OnClientDisconnected.Unsubscribe(this, &PartyModeDebugger::OnDropEnded);
    }
    EndDrop();
}

void PartyModeDebugger::EndDrop() {
    if (_droppedClient) {
        _droppedClient->EndSimulatedConnectionLoss();
        _droppedClient = {};
    }
}

void PartyModeDebugger::Reconnect() {
    const auto& party = _party.TryGet();
    if (!party || party->PartyRoom().empty()) {
        VandorLogger::LogWarning(
            "[PartyModeDebugger] No party room: open a lobby first (a null room would join a random room).");
        return;
    }
    // The simulated loss has to end first: a client that neither listens nor sends could take no
    // part in the reconnect.
    EndDrop();
    party->EnsureRoomRoom(PartyErrorPhase::Debug, false).Forget();
}

void PartyModeDebugger::OnGameModeLoaded(const Handle<IGameModeController>& /*controller*/) {
    const auto games = ServiceController::TryGet<GameManager>();
    // The event comes for other game modes too, so the mode is checked as well as the toggle;
    // otherwise loading one of those would trigger an exit.
    if (_immediatelyExit && games && games->CurrentGameMode() == GameMode::PartyMode) {
        ExitSoonAsync().Forget();
    }
}

// The short wait lets the loading event finish with its other subscribers before the mode is left
// again. The lifetime token ends the wait when the service goes away.
Task<> PartyModeDebugger::ExitSoonAsync() {
    co_await Wait::Seconds(ExitDelaySeconds, LifetimeToken());
    SROptions::ForceExitMultipayer();
}

GameModeConfig& PartyModeDebugger::CurrentModeConfig() const {
    return GameModeUtils::GetConfig(_party.TryGet() ? _party->CurrentGameMode() : MultiplayerGameMode::PaintBrawl);
}

float PartyModeDebugger::CurrentRespawnSeconds() {
    const Simulation::Frame* frame = Online::LockstepUtils::TryGetVerifiedFrame();
    if (!frame) {
        return 0.f;
    }
    const auto* cheats = frame->TryGetSingleton<Simulation::SimulationCheats>();
    // Only a delay above zero counts as set. With a cheat of 3 and a configured 5 the result is 3;
    // with a cheat of 0 it is 5. Without a verified frame the method has already returned 0.
    if (cheats && cheats->CheatRespawnTime > Lockstep::Fixed{}) {
        return cheats->CheatRespawnTime.AsFloat();
    }
    return static_cast<float>(frame->Config().RespawnTimeSeconds);
}

Task<> PartyModeDebugger::RefreshLaterAsync() {
    co_await Wait::Seconds(RespawnRefreshDelaySeconds, LifetimeToken());
    VandorDebugger::TryRefresh(this);
}

// The coroutine uses the member _options after five seconds, so the lifetime token matters:
// without it the wait could resume on a destroyed service.
Task<> PartyModeDebugger::KillBotsLaterAsync() {
    co_await Wait::Seconds(BotKillDelaySeconds, LifetimeToken());
    _options.KillAllBots();
}

} // namespace Corvel
