#include "flow/states/PartyModeState.h"

#include "core/camera/MainCameraController.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "economy/header/HeaderView.h"
#include "engine/async/Waits.h"
#include "flow/scenes/ModeSceneHandler.h"
#include "gameplay/match/GameManager.h"
#include "meta/world/ProfileController.h"
#include "online/party/PartyModeService.h"
#include "online/party/match/PartyModeGameplayController.h"
#include "online/rooms/RoomClient.h"
#include "online/rooms/RoomRelayTransport.h"
#include "online/simulation/Frame.h"
#include "online/simulation/MatchGame.h"
#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/content/SimulationAssets.h"
#include "online/simulation/teams/TeamBattleSeatUtils.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "online/views/screen/PartyGameplayView.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarController.h"
#include "utils/loading/LoadingView.h"

#include <fmt/format.h>

namespace Corvel {

using namespace Simulation;

namespace {

/// Nobody in one match shares a name.
std::string UniqueBotName(const Handle<ProfileController>& profiles, const std::vector<BotInfo>& bots) {
    constexpr int Attempts = 8;
    const auto isTaken = [&](const std::string& name) {
        return std::ranges::any_of(bots, [&](const BotInfo& bot) { return bot.PlayerNickname == name; });
    };
    std::string name = profiles ? profiles->GetRandomName() : "Bot";
    for (int attempt = 1; attempt < Attempts && isTaken(name) && profiles; ++attempt) {
        name = profiles->GetRandomName();
    }
    return isTaken(name) ? fmt::format("{} {}", name, bots.size() + 1) : name;
}

} // namespace

std::shared_ptr<PartyModeProperties> PartyModeProperties::LocalMatch(MultiplayerGameMode mode, int seed, int botCount) {
    const auto assets = SimulationAssets::Load();
    auto properties = std::make_shared<PartyModeProperties>();
    Simulation::RuntimeConfig& config = properties->RuntimeConfig;
    config = assets->ConfigFor(mode);
    config.Seed = seed;
    const auto composition = TeamBattleSeatUtils::ResolveComposition(config);
    const int bots = config.IsTeamBattle() ? composition.TeamCount * composition.PlayersPerTeam - 1 : botCount;
    config.MaxPlayers = bots + 1;

    const auto skins = ServiceController::Get<SkinController>();
    const auto profiles = ServiceController::TryGet<ProfileController>();
    const Handle<SkinModel> worn = skins->GetCurrentSkin();
    auto random = Lockstep::RandomStream::Seeded(seed);
    const auto seats = TeamBattleSeatUtils::BuildSeatAssignments(composition, 1, bots, random);
    std::vector<std::string> used{worn->Id(), SkinController::ExcludedCube()};
    for (const auto [team, slot] : seats.Bots) {
        const Handle<SkinModel> pick = skins->GetRandomBotSkin(used);
        const std::string skin = pick ? pick->Id() : SkinController::CubeSkin();
        used.push_back(skin);
        config.Bots.push_back({UniqueBotName(profiles, config.Bots), skin, "", team, slot});
    }
    const auto [team, slot] = seats.Humans.empty() ? TeamBattleSeat{-1, -1} : seats.Humans.front();
    properties->RuntimePlayer = {profiles ? profiles->GetPlayerName() : "You", worn->Id(), worn->GetOutfitId(),
                                 config.IsTeamBattle() ? team : -1, config.IsTeamBattle() ? slot : -1};
    return properties;
}

Task<> PartyModeState::OnEnter() {
    const auto loading = ServiceController::TryGet<LoadingView>();
    if (loading) {
        co_await loading->ShowPartyModeTransition(nullptr);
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
    if (failure && !IsCancellation(failure)) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            VandorLogger::LogError(std::string("[PartyMode] The match could not start: ") + error.what(),
                                   LogCategory::Multiplayer);
        }
        Leave();
    }
}

Task<> PartyModeState::EnterAsync(CancellationToken token) {
    ServiceController::Get<GameManager>()->SetGameModeWithTransition(GameMode::PartyMode, {});
    if (const auto ui = ServiceController::TryGet<UIController>()) {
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
    co_await _sceneHandler->LoadScene(token);
    ServiceController::Get<MainCameraController>()->Enable();
    OnMatchSceneLoaded();
    // TODO(online/party): enter the room for a forced online match, and read replays and snapshots
    StartSession(*Properties());
    if (const auto ui = ServiceController::TryGet<UIController>()) {
        co_await ui->OpenScreen<Online::PartyGameplayView>(token);
    }
}

bool PartyModeState::PlaysOnline(const RoomClient& client) {
    const auto party = ServiceController::TryGet<PartyModeService>();
    const RoomState* room = client.CurrentRoom();
    const auto active =
        room ? std::ranges::count_if(room->Players, [](const auto& entry) { return !entry.second.IsInactive; }) : 0;
    return active > 1 || (party && party->ForceOnlineMatch);
}

void PartyModeState::StartSession(const PartyModeProperties& properties) {
    _assets = SimulationAssets::Load();
    RuntimeConfig config = properties.RuntimeConfig;
    MatchSettings* settings = _assets->FindMatchSettings(config.MatchSettings);
    const auto arena = !settings                  ? nullptr
                       : config.ArenaName.empty() ? settings->Arena
                                                  : _assets->FindArena(config.ArenaName);
    if (!settings || !arena) {
        throw std::runtime_error("The mode names no match settings or arena that the game has.");
    }
    settings->Arena = SimulationAssets::CreateMatchArena(*arena, config);
    auto arguments = MatchGame::Arguments(config, _assets);
    arguments.RecordsReplay = properties.Mode == SimulationPlayMode::Record;
    // With friends in the room the match runs through the room's relay; a party of one plays it here.
    if (properties.Client && properties.Client->InRoom() && PlaysOnline(*properties.Client)) {
        arguments.Link = std::make_shared<RoomRelayTransport>(properties.Client);
    }
    ServiceController::Get<Online::LockstepMatchRunner>()->Start(std::move(arguments),
                                                                 properties.RuntimePlayer.Encode());
}

void PartyModeState::OnMatchSceneLoaded() {
    // The controller hands the finished match to the party's end state.
    const auto controller = ServiceController::Get<PartyModeGameplayController>();
    controller->OnGameModeLoaded();
    EventBus::FireGameModeLoaded(controller);
    EventBus::FireGameStartedAllModes(GameMode::PartyMode);
}

void PartyModeState::Leave() {
    ServiceController::Get<GameManager>()->SetGameModeWithTransition(GameMode::Default, {});
}

Task<> PartyModeState::OnExit() {
    const auto loading = ServiceController::TryGet<LoadingView>();
    if (loading && !loading->IsVisible()) {
        co_await loading->ShowPartyModeTransition(nullptr);
    }
    if (const auto runner = ServiceController::TryGet<Online::LockstepMatchRunner>()) {
        runner->Shutdown();
    }
    ServiceController::Get<MainCameraController>()->Disable();
    co_await _sceneHandler->UnloadScene();
    _assets.reset();
}

} // namespace Corvel
