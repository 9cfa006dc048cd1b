/*
 * Takes a match from the request to play until the local player stands in the arena, and runs
 * pausing and bot spawning along the way. A request passes the connection and tutorial gates, then
 * InternalStartGame prepares the arena, resets the match state and starts the spawn; the start is
 * announced from the spawn's callback, not from the request. The flags for in game, paused and
 * play requested steer nearly every step, and the code that ends a match clears the first and the
 * last of them, which makes the next start possible.
 */
#include "gameplay/match/GameplayController.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/audio/MusicManager.h"
#include "characters/CharactersManager.h"
#include "characters/model/CharacterModel.h"
#include "characters/tutorial/CharacterPowersTutorialScreenView.h"
#include "core/camera/MainCameraController.h"
#include "core/debugger/VandorDebugger.h"
#include "core/signals/EventBus.h"
#include "economy/Currency.h"
#include "engine/async/Waits.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/levelsize/AbstractLevelSizeController.h"
#include "gameplay/arena/tutorial/QuickRespawnController.h"
#include "gameplay/bots/controllers/AbstractBotsController.h"
#include "gameplay/bots/controllers/BotSpawnHelper.h"
#include "gameplay/hud/GameScreenView.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/match/control/CameraZoom.h"
#include "gameplay/match/control/CrownRanking.h"
#include "gameplay/match/control/TunedSpawnPosition.h"
#include "gameplay/match/gating/PathfindingActivity.h"
#include "gameplay/match/gating/PathfindingResumeHelper.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/bonus/BonusGameController.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/home/HomeController.h"
#include "meta/home/flightmode/FlightModeController.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/FirstWeekEventBus.h"
#include "meta/missions/IngameStartController.h"
#include "meta/missions/MissionProgressController.h"
#include "meta/world/CountryShapesController.h"
#include "meta/world/WorldFlowController.h"
#include "qa/autorun/AutoRunController.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/analytics/AdjustLevelTracker.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/GameTimeMetricsTracker.h"
#include "sdk/analytics/GameplayMetricsTracker.h"
#include "sdk/analytics/GameplayTrackingHelper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "skins/SkinViewConfigsProvider.h"
#include "ui/framework/UIController.h"
#include "utils/lighting/LightController.h"

#include <ranges>

namespace Corvel {

namespace {

bool UsesBetterFlightModeFlow() {
    return FeatureManager::Configuration().FlightModeBetterFlow.IsEnabled();
}

/// Tells the player so, too.
bool IsStartBlockedByConnection() {
    const auto gate = ServiceController::TryGet<FlightModeController>();
    // A missing gate service or the older flow lets the start through here; for the older flow,
    // RequestStart asks the gate instead.
    if (!gate || !UsesBetterFlightModeFlow() || gate->CanStartGame()) {
        return false;
    }
    gate->ShowInGamePopup();
    return true;
}

void CountStartedGame() {
    if (const auto world = ServiceController::TryGet<WorldFlowController>()) {
        world->OnGameStart();
    }
    if (const auto missions = ServiceController::TryGet<MissionProgressController>()) {
        missions->RegisterProgress(MissionMetrics::Plays, 1);
    }
    // Sends one more than the stored count, so with 4 games stored this start goes out as the
    // fifth.
    AdjustLevelTracker::TrackGamesPlayedEvent(AnalyticsHelper::GetGameCount() + 1);
}

void LeaveChapterMode() {
    const auto chapters = ServiceController::TryGet<ChaptersController>();
    if (chapters && chapters->GetProgressionMode() == ProgressionMode::Chapter) {
        chapters->SwapToMode(ProgressionMode::World);
    }
}

} // namespace

GameplayController::GameplayController()
    : _zoom(MakeRef<CameraZoom>()),
      _crowns(MakeRef<CrownRanking>()),
      _gameplayMetrics(std::make_unique<GameplayMetricsTracker>()),
      _gameTimeMetricsTracker(std::make_unique<GameTimeMetricsTracker>()) {}

GameplayController::~GameplayController() = default;

void GameplayController::OnServiceInitialize() {
    for (const Handle<Player>& player : _zoneManager->Players()) {
        player->InitializeSpeed();
    }
    if (const auto& bots = _botsController.TryGet()) {
        bots->UpdateValues();
    }

    _zoneManager->PlayerSpawn.Subscribe(this, &GameplayController::OnPlayerSpawned);
    _zoneManager->PlayerDespawn.Subscribe(this, &GameplayController::OnPlayerDespawned);
    // Registered under the ranking itself, not this controller, so unsubscribing this controller
    // would not remove it.
    _zoneManager->ZonesChanged.Subscribe(_crowns.Get(), &CrownRanking::OnZonesChanged);
    EventBus::GameStartedAllModes.Subscribe(this, &GameplayController::ResetAbandonmentOneShotFlags);
    EventBus::GameFinishedAllModes.Subscribe(this, &GameplayController::ResetAbandonmentOneShotFlags);
    EventBus::RevivePopupOpened.Subscribe(this, &GameplayController::ResetAbandonmentOneShotFlags);

    VandorDebugger::TryAdd(this, "Gameplay");
    _gameTimeMetricsTracker->Start();

    const FeatureConfiguration& features = FeatureManager::Configuration();
    // Worked out once here, so IsBonusGameOngoing does not query the configuration on every
    // update.
    _bonusGameActive =
        features.BonusGameV2.IsEnabled() || features.BonusGame.IsEnabled() || features.GameplayMilestones.IsEnabled();
    // Comes last because OnUpdate does nothing until it is set.
    _isInitialized = true;
}

void GameplayController::OnGameModeLoaded() {
    const bool skipsHome = SkipsHomeOnLaunch();
    if (!skipsHome) {
        ServiceController::Get<LightController>()->SetLight(LightIds::Home, /*instantly=*/true);
        ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::AppLaunch);
    }
    if (!_isStarted) {
        StartRoutine(GameStart()).Forget();
    }
    EventBus::FireGameModeLoaded(this);
    // Play comes after the loaded signal, so its listeners hear of the mode before a match begins
    // in it.
    if (skipsHome) {
        Play();
    }
}

// Waits a frame before marking the mode as started, then decides whether bots may appear before
// the first match. If the helper says no, _isReadyToSpawnBots stays as it is until
// OnLocalPlayerSpawned sets it.
Task<> GameplayController::GameStart() {
    co_await Wait::NextFrame();
    _isStarted = true;
    const bool hasPlayed = AnalyticsHelper::GetGameCount() > 0;
    // The stored game count picks the rule: 0 asks the first launch helper, 1 or more asks the
    // other one.
    if (hasPlayed ? BotSpawnHelper::SpawnBotsPostFirstLaunch() : BotSpawnHelper::SpawnBotsFirstLaunch()) {
        co_await Wait::Seconds(BotSpawnDelay);
        _isReadyToSpawnBots = true;
    }
}

void GameplayController::OnUpdate() {
    // This return also holds back the match clock at the end of the method, so time before the
    // playground is ready is not counted.
    if (!_isInitialized || !_aStar->ActiveSelf() || !_playgroundView->IsReady()) {
        return;
    }
    // Any one of these conditions stops new bots; those already in the arena are not affected
    // here.
    if (_isReadyToSpawnBots && !AreBotsHeld() && !IsBonusGameOngoing() && !AutoRunIsActive()) {
        if (const auto& bots = _botsController.TryGet()) {
            bots->TrySpawnBot();
        }
    }
    if (_isInGame) {
        _matchDurationInSeconds += Time::Delta();
    }
}

// During a match bots are held only if it is paused and the rule for that kind of pause agrees.
// Outside a match the after-game rule decides alone, whatever _isPaused says.
bool GameplayController::AreBotsHeld() const {
    return _isInGame ? _isPaused && ShouldPauseBots() : BotSpawnHelper::PauseBotsAfterGame();
}

// A pause while the revive offer is open has its own setting; any other pause falls back to the
// after-game one.
bool GameplayController::ShouldPauseBots() const {
    return _isWaitingForRevive ? BotSpawnHelper::PauseBotsDuringRevive() : BotSpawnHelper::PauseBotsAfterGame();
}

bool GameplayController::IsBonusGameOngoing() const {
    return _bonusGameActive && _bonusGameController.TryGet() && _bonusGameController->IsBonusGameOngoing();
}

// Ignored from the moment a match has started until ReleaseControls clears _isPlayRequested. If
// the powers tutorial has to appear first, this call ends there and the callback enters Play
// afresh, so all the checks run again; ShouldAppear must be false by then, or the tutorial would
// open once more.
void GameplayController::Play(bool fromWorldV3, Action onStartingGame) {
    // The flag is tested first, so a repeated request during a match does not bring up the
    // connection popup.
    if (_isPlayRequested || IsStartBlockedByConnection()) {
        return;
    }
    if (CharacterPowersTutorialScreenView::ShouldAppear()) {
        CharacterPowersTutorialScreenView::Open(LifetimeToken(), WhileAlive(this, [this, fromWorldV3, onStartingGame] {
                                                    Play(fromWorldV3, onStartingGame);
                                                }));
        return;
    }

    Sdk::QuorvinTallix::LogCrashReportingMessage("Play");
    _revives = {};
    // Lets the end of this match ask for an interstitial again; TryShowFsAfterGame sets it once it
    // has asked.
    _gameEndedFsSeen = false;
    _isWaitingForRevive = false;
    _isPlayFromWorldMap = fromWorldV3;
    RequestStart(fromWorldV3, std::move(onStartingGame));
}

void GameplayController::PlayTutorial() {
    Sdk::QuorvinTallix::LogCrashReportingMessage("Play Tutorial");
    // Cleared even if the connection then blocks the start.
    _revives = {};
    if (!IsStartBlockedByConnection()) {
        RequestStart(/*fromWorldV3=*/false, {});
    }
}

// Packs the start into an action because the gate may hold on to it and run it later. WhileAlive
// covers the case where this controller is gone by then, and onStartingGame runs right before the
// start itself, not at the time of the request.
void GameplayController::RequestStart(bool fromWorldV3, Action onStartingGame) {
    const Action start = WhileAlive(this, [this, onStartingGame = std::move(onStartingGame)] {
        if (onStartingGame) {
            onStartingGame();
        }
        InternalStartGame();
    });
    const auto gate = ServiceController::TryGet<FlightModeController>();
    // The older gate is consulted here only for starts that do not come from the world map. With
    // the better flow, the callers have already checked the connection, and asking again would be
    // a second gate.
    if (gate && !fromWorldV3 && !UsesBetterFlightModeFlow()) {
        gate->TryStartGame(start);
    } else {
        start();
    }
}

// The order matters: the arena is active and the match state reset before the spawn routine
// starts, since that routine looks up the local player, which GetLocalPlayer hides while _isInGame
// is false. _isPlayRequested goes up after the setup, and from then on Play is refused.
void GameplayController::InternalStartGame() {
    if (AutoRunOnGameStart()) {
        LeaveChapterMode();
    }
    InvalidateBotsControllerBinding();
    if (const auto& bots = _botsController.TryGet()) {
        bots->UpdateValues();
    }

    PrepareArena();
    ResetMatchState();
    ServiceController::Get<CountryShapesController>()->OnStartGame();
    CountStartedGame();
    CameraZoom::Open();

    ReplaceSkinDuplicates();
    StartRoutine(SpawnFirstLife()).Forget();
    // Lifts a pause left over from the previous match; without one, this does nothing.
    ResumeGame();
    _isPlayRequested = true;

    FirstWeekEventBus::FireGameLaunched();
    if (const auto autoRun = AutoRunOnGameStart()) {
        autoRun->StartAutoRunProcess();
    }
}

void GameplayController::PrepareArena() {
    if (SpawnManager::IsEnabled()) {
        ServiceController::Get<SpawnManager>()->OnGameStart();
    }
    if (const auto texts = ServiceController::TryGet<FlyingTextController>()) {
        texts->IgnoreTypes.clear();
    }
    ServiceController::Get<AbstractLevelSizeController>()->OnGameStart();
    ServiceController::Get<MainCameraController>()->Enable();
    SetMinimapEnabled(true);

    ServiceController::Get<GameplayContainerController>()->GetContainer(ContainerEnum::Gameplay).SetActive(true);
    // OnUpdate returns early while this object is inactive, so without this line no bot would
    // spawn and the match clock would stand still.
    _aStar->SetActive(true);
    if (PathfindingActivity::GateMenuPathfinding()) {
        PathfindingResumeHelper::ResumeAfterMatchStart(*_zoneManager);
    }
}

void GameplayController::ResetMatchState() {
    ++_gameCountThisSession;
    SetIsInGame(true);
    // Zeroed before the signal, so listeners get the saved balance alone: 12 match coins on a
    // balance of 300 drop from 312 to 300.
    _coinsGameplay = 0;
    OnGameplayCurrencyChanged.Raise(Currency::CO, TotalCoinsGameplay());
    _reviveCount = 0;
    _quickReviveCount = 0;
    _isGameFinished = false;
    _isGivenUp = false;
    _matchDurationInSeconds = 0.f;
    _killerTrackingInfos.Reset();
}

// Makes sure no bot keeps the skin the player wears. The legacy default skin is exempt and may be
// shared. For a character power skin the bot is killed; otherwise it gets another skin, which
// loads in the background, so the old look can remain for a while after this returns.
void GameplayController::ReplaceSkinDuplicates() {
    const auto skins = ServiceController::Get<SkinController>();
    const Handle<SkinModel> worn = skins->GetCurrentSkin();
    if (worn->Id() == SkinController::DefaultSkinLegacy) {
        return;
    }
    // A local copy of the list, so a kill that changes the manager's own list cannot upset the
    // loop.
    const std::vector<Handle<Player>> players = _zoneManager->Players();
    for (const Handle<Player>& player : players | std::views::reverse) {
        if (!player || !player->IsAI() || player->SkinId() != worn->Id()) {
            continue;
        }
        if (worn->IsCharacterPowerSkin()) {
            player->KillPlayer(/*fromVictory=*/false);
        } else {
            ReplaceSkin(player, skins->GetRandomBotSkin(std::span(&worn->Id(), 1)), LifetimeToken()).Forget();
        }
    }
}

Task<> GameplayController::ReplaceSkin(Handle<Player> player, Ref<SkinModel> skinModel, CancellationToken token) {
    auto lease = co_await ServiceController::Get<SkinViewConfigsProvider>()->LoadConfig(skinModel, {}, token);
    // The bot may have died or gone during the load, so it is checked after the wait and not just
    // before it. A failed load leaves the old skin on.
    if (!lease.IsValid() || !player || player->IsDead()) {
        co_return;
    }
    // The lease moves into the player here and must not be used afterwards.
    player->UpdateSkin(skinModel, std::move(lease), {});
    if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
        // Keeps the bot's minimap colour in step with its new zone colour.
        minimap->TryUpdateEnemy(player->Owner(), skinModel->ZoneColor());
    }
}

Task<> GameplayController::SpawnFirstLife() {
    // When one match follows another at once, the last one's player is still there until the frame ends.
    while (GetLocalPlayer() && GetLocalPlayer() != MainPlayer()) {
        // Both sides are looked up again after the wait, because the lookup by owner id and the
        // manager's main player can change from frame to frame. With no local player left, the
        // loop ends and the spawn goes ahead.
        co_await Wait::NextFrame();
    }
    SpawnPlayer(WhileAlive(this, [this](const Handle<Player>& player) { OnLocalPlayerSpawned(player); }));
}

// Two callbacks go to the manager: the caller's own travels inside the request, and
// AnnounceMatchStart is passed beside it. Without a zone manager this returns quietly and neither
// is called.
void GameplayController::SpawnPlayer(std::function<void(const Handle<Player>&)> spawnCallback) {
    if (!_zoneManager.TryGet()) {
        return;
    }
    SetJoystickEnabled(true);

    SpawnPlayerModel request{.SpawnCallback = std::move(spawnCallback)};
    ApplyDifficultyTuningSpawnPosition(request);
    // Written after the difficulty tuning, so the position of an auto run wins over a tuned one.
    if (const auto autoRun = AutoRunOnGameStart()) {
        request.ForceSpawnPosition = autoRun->PlayerSpawnPosition();
        request.RequiresForcedSpawnSafetyClear = false;
    }
    _zoneManager->SpawnPlayer(request,
                              WhileAlive(this, [this](const Handle<Player>& player) { AnnounceMatchStart(player); }));
}

void GameplayController::AnnounceMatchStart(const Handle<Player>& player) {
    // Ends the span between games that was opened at initialization or by the last
    // FinishGameInternal.
    _gameTimeMetricsTracker->Stop();
    GameplayTrackingHelper::TrackGameStarted(player);
    TrackingHelper::TrackStartMatchFunnel();

    OnGameStart.Raise();
    // ResetAbandonmentOneShotFlags is among the listeners of this signal, so those flags are reset
    // at this point and not in ResetMatchState.
    EventBus::FireGameStartedAllModes(GameMode::Default);
    EventBus::FireGameStarted(CurrentCharacter());

    if (const auto music = ServiceController::TryGet<MusicManager>()) {
        music->SwitchMusic(MusicFadeSeconds, MusicType::Music);
    }
    if (const auto quickRespawn = ServiceController::TryGet<QuickRespawnController>()) {
        quickRespawn->ResetCount();
    }
}

void GameplayController::OnLocalPlayerSpawned(const Handle<Player>& player) {
    ServiceController::Get<UIController>()
        ->OpenScreen<GameScreenView>(LifetimeToken(), {.UseTransition = !_isUAHideGamePlayUI})
        .Forget();
    // Allows bots even if GameStart decided against spawning them before the first match.
    _isReadyToSpawnBots = true;
    _lastGameStartTime = Time::Now();
    SubscribeLocalPlayerListeners(player);
    AdaptCamera();
    ServiceController::Get<LightController>()->SetLight(LightIds::Gameplay);
}

// Every event subscribed here must also stand in the list of UnsubscribeLocalPlayerListeners. One
// left out there would keep calling this controller after the match has been finished or
// abandoned.
void GameplayController::SubscribeLocalPlayerListeners(const Handle<Player>& player) {
    player->KilledOtherPlayer.Subscribe(this, &GameplayController::OnLocalPlayerKills);
    player->Dying.Subscribe(this, &GameplayController::OnLocalPlayerDied);
    player->Won.Subscribe(this, &GameplayController::OnLocalPlayerWon);
    player->Lost.Subscribe(this, &GameplayController::OnLocalPlayerLost);
    player->RespawnRequested.Subscribe(this, &GameplayController::OnLocalPlayerRespawnRequested);
    player->Winning.Subscribe(this, [this](const auto&) { AdaptCamera(); });
    player->LoopClosed.Subscribe(this, [this](const auto&) { AdaptCamera(); });
    player->ReviveRequested.Subscribe(
        this, [this, player](const auto&, const auto& killer) { OnLocalPlayerReviveRequested(*player, killer); });
    player->PercentUpdated.Subscribe(this, [this, player](const auto&, float, float roundedDiff, bool isFirst) {
        OnLocalPlayerPaintUpdated(*player, roundedDiff, isFirst);
    });
}

// Removes by owner, which also catches the lambdas, since no handle to them is kept. It runs
// before the end of a match is processed, so the death that follows a win or an abandoned match
// does not come back as a loss.
void GameplayController::UnsubscribeLocalPlayerListeners(Player& player) {
    const std::initializer_list<Detail::EventBase*> events{
        &player.KilledOtherPlayer, &player.Dying,   &player.Won,        &player.Lost,
        &player.RespawnRequested,  &player.Winning, &player.LoopClosed, &player.ReviveRequested,
        &player.PercentUpdated};
    for (auto* event : events) {
        event->UnsubscribeAll(this);
    }
}

// Crowns are ranked anew for any spawn, while the metrics follow AI players only.
// OnPlayerDespawned mirrors this, so the two must be changed together.
void GameplayController::OnPlayerSpawned(const Handle<Player>& player) {
    _crowns->OnZonesChanged(_zoneManager->Players());
    if (player && player->IsAI()) {
        _gameplayMetrics->AddPlayer(player);
        VandorDebugger::TryRefresh(this);
    }
}

void GameplayController::OnPlayerDespawned(const Handle<Player>& player) {
    _crowns->OnZonesChanged(_zoneManager->Players());
    if (player && player->IsAI()) {
        _gameplayMetrics->RemovePlayer(player);
        VandorDebugger::TryRefresh(this);
    }
}

// A second call while paused is ignored, so listeners get one pause signal for each resume signal.
void GameplayController::PauseGame(bool pauseJoystick) {
    if (_isPaused) {
        return;
    }
    _isPaused = true;
    ServiceController::Get<AudioManager>()->Pause();
    if (pauseJoystick) {
        SetJoystickEnabled(false);
    }
    OnGamePause.Raise();
    EventBus::FireGamePausedResumedAllModes(true);
}

void GameplayController::ResumeGame() {
    if (!_isPaused) {
        return;
    }
    _isPaused = false;
    // Turned on whether or not the pause had turned it off, so a caller that passed false to
    // PauseGame also ends up with an active joystick.
    SetJoystickEnabled(true);
    ServiceController::Get<AudioManager>()->Resume();
    // A running bonus game that hides the minimap keeps it hidden through a pause.
    if (!IsBonusGameOngoing() || !BonusGameController::HideMinimap()) {
        SetMinimapEnabled(true);
    }
    OnGameResume.Raise();
    EventBus::FireGamePausedResumedAllModes(false);
}

// Null when the worn skin has no character power, even if a character is selected, so receivers of
// the start and end signals have to accept null.
Handle<CharacterModel> GameplayController::CurrentCharacter() {
    if (!ServiceController::Get<SkinController>()->GetCurrentSkin()->IsCharacterPowerSkin()) {
        return nullptr;
    }
    return ServiceController::Get<CharactersManager>()->GetSelectedCharacter();
}

Handle<Player> GameplayController::MainPlayer() const {
    return _zoneManager.TryGet() ? _zoneManager->MainPlayer() : nullptr;
}

Handle<IPlayer> GameplayController::LocalPlayer() const {
    return MainPlayer();
}

// Null outside a match even if the player object still exists; MainPlayer does not look at
// _isInGame and can still return it. That difference lets the end of a match work on the player
// after _isInGame has been cleared.
Handle<Player> GameplayController::GetLocalPlayer() const {
    return _isInGame ? _zoneManager->GetPlayerByID(Player::LocalOwnerId) : nullptr;
}

void GameplayController::UpdateLocalPlayerBaseSpeed(float multiplier) const {
    if (const Handle<Player> player = GetLocalPlayer()) {
        player->SpeedModel()->BaseLinearSpeedMultiplier = multiplier;
    }
}

// Change _isInGame through here, so that the pathfinding gate hears of it too.
void GameplayController::SetIsInGame(bool isInGame) {
    _isInGame = isInGame;
    PathfindingActivity::SetInGame(isInGame);
}

bool GameplayController::SkipsHomeOnLaunch() {
    return IngameStartController::IsEnabled() || FirstWeekController::IsChangeActive(FtueChange::AutoPlayFromHome);
}

bool GameplayController::AutoRunIsActive() const {
    return _autoRunController.TryGet() && _autoRunController->AutoRunActive();
}

// Returns the controller only if it also wants to act at the start of a game, so callers can test
// one handle for both.
Handle<AutoRunController> GameplayController::AutoRunOnGameStart() const {
    const auto& autoRun = _autoRunController.TryGet();
    return autoRun && autoRun->AutoRunOnGameStart() ? autoRun : nullptr;
}

float GameplayController::TimeBetweenGames() const {
    return _gameTimeMetricsTracker->TimeBetweenGames();
}

float GameplayController::AccumulatedTimeSinceStarted() const {
    return _gameTimeMetricsTracker->AccumulatedTimeSinceStarted();
}

} // namespace Corvel
