/*
 * Keeps the current game mode and what depends on it: the flow state, frame rate, physics step,
 * performance tracking and presence. `SetGameModeWithTransition` changes the mode, while the game
 * events drive the rest. Performance tracking is a chain in which one source stops as the next
 * starts: the menu from `OnGameLoaded`, the mode from `OnGameStarted`, and the menu again from
 * `OnGameFinished`. Questions about the running match go to the controller of the current mode.
 */
#include "gameplay/match/GameManager.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/PreferencesSaver.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "engine/data/Preferences.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "flow/GameFlowController.h"
#include "flow/fsm/GameFSM.h"
#include "flow/states/DefaultGameplayState.h"
#include "flow/states/TeamBattleState.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "gameplay/match/control/NavScreenRoutes.h"
#include "gameplay/match/gating/PathfindingActivity.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/home/flightmode/FlightModeController.h"
#include "online/party/match/PartyModeGameplayController.h"
#include "qa/autorun/AutoRunController.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/QuorvinTallixBehaviour.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "social/player/PlayerActivityService.h"
#include "utils/loading/LoadingView.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Corvel {

namespace {

constexpr int FullFrameRate = 60;
constexpr int LeastFrameRate = 30;
constexpr float CoarsePhysicsStep = 0.035f;
constexpr float FramesPerMenuPhysicsStep = 2.f;

PerformanceTrackingSource TrackingSourceOf(GameMode mode) {
    switch (mode) {
    case GameMode::Default:
        return PerformanceTrackingSource::Core;
    case GameMode::TeamBattle:
        return PerformanceTrackingSource::TeamBattle;
    case GameMode::PartyMode:
        return PerformanceTrackingSource::VandorParty;
    default:
        return PerformanceTrackingSource::None;
    }
}

// `None` on either side skips that half, so the same function can also just stop a source, as
// `OnDispose` does.
void SwitchPerformanceTracking(PerformanceTrackingSource from, PerformanceTrackingSource to) {
    if (from != PerformanceTrackingSource::None) {
        TrackingHelper::StopTrackingPerformance(from);
    }
    if (to != PerformanceTrackingSource::None) {
        TrackingHelper::StartTrackingPerformance(to);
    }
}

/// A party reports the player's presence by itself.
void ReportPresence(GameMode mode, const PlayerActivityStatus& status) {
    const auto activity = ServiceController::TryGet<PlayerActivityService>();
    if (activity && mode != GameMode::PartyMode && FeatureManager::Configuration().VovedAdezid.IsEnabled()) {
        activity->SetStatus(status);
    }
}

template <class State, class Properties>
void SwitchTo(Action onTransitionInCompleted) {
    const auto properties = std::make_shared<Properties>();
    properties->OnTransitionInCompleted = std::move(onTransitionInCompleted);
    ServiceController::Get<GameFlowController>()->GameFsm().SwitchToState<State>(properties);
}

void CurrenciesMigration() {
    for (const auto& [key, currency] : {std::pair{"COINS", Currency::CO}, std::pair{"GEMS", Currency::GE}}) {
        if (Preferences::HasKey(key)) {
            CurrenciesController::SetCurrency(currency, Preferences::GetInt(key), /*broadcast=*/true);
            // Removing the old key makes the move happen once. If it stayed, the next start would
            // set the currency back to the old amount.
            Preferences::DeleteKey(key);
        }
    }
    PreferencesSaver::Save();
}

} // namespace

GameManager::GameManager() : _navScreenRoutes(MakeRef<NavScreenRoutes>()) {}

GameManager::~GameManager() = default;

void GameManager::OnServiceInitialize() {
    Sdk::QuorvinTallix::SetCrashReportingCustomData("CohortNames", Sdk::DravelManager::GetAbTestCohortNames());
    CurrenciesMigration();
    // `ConnectionHandler` does this work when the feature is on, so only one of the two reacts to
    // a lost connection.
    if (!FeatureManager::Configuration().FlightModeBetterFlow.IsEnabled()) {
        RegisterFlightModeToInGameDisconnection();
    }
    EventBus::GameLoaded.Subscribe(this, &GameManager::OnGameLoaded);
    EventBus::GameStartedAllModes.Subscribe(this, &GameManager::OnGameStarted);
    EventBus::GameFinishedAllModes.Subscribe(this, &GameManager::OnGameFinished);
    _navScreenRoutes->Listen();
}

void GameManager::OnDispose() {
    EventBus::GameLoaded.UnsubscribeAll(this);
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
    _navScreenRoutes->Dispose();

    // Stops the source that is still running: that of the mode during a match, and the menu's
    // otherwise. The flow controller may already be gone, and then nothing is stopped.
    const auto flow = ServiceController::TryGet<GameFlowController>();
    if (flow && flow->CurrentGameMode()) {
        const bool isInGame = flow->CurrentGameMode()->IsInGame();
        SwitchPerformanceTracking(isInGame ? TrackingSourceOf(_currentGameMode) : PerformanceTrackingSource::Menu,
                                  PerformanceTrackingSource::None);
    }
}

void GameManager::SetGameModeWithTransition(GameMode gameMode, Action onTransitionInCompleted) {
    // Asking for the current mode again does nothing, and `onTransitionInCompleted` is not called.
    if (gameMode == _currentGameMode) {
        return;
    }
    // The new mode is stored before the event is raised, so a listener that asks for the current
    // controller gets the new one.
    const GameMode previous = std::exchange(_currentGameMode, gameMode);
    PathfindingActivity::SetActiveGameMode(gameMode);
    GameModeChanged.Raise(gameMode);

    switch (gameMode) {
    // The callback is not used for this mode.
    case GameMode::PartyMode:
        // The party enters its state by itself.
        return;
    case GameMode::TeamBattle:
        SwitchTo<TeamBattleState, TeamBattleStateProperties>(std::move(onTransitionInCompleted));
        return;
    case GameMode::Default:
        // The loading view covers the change from any mode but a team battle.
        if (previous != GameMode::TeamBattle) {
            ServiceController::Get<LoadingView>()->Show(LoadingViewType::CustomMaskedTransition);
        }
        SwitchTo<DefaultGameplayState, DefaultGameplayStateProperties>(std::move(onTransitionInCompleted));
        return;
    // `None` ends up here too, as it has no state to enter; `ResetGameMode` is the way to set it.
    default:
        throw std::out_of_range("gameMode: " + std::to_string(static_cast<int>(gameMode)));
    }
}

// Only clears the mode: it neither raises `GameModeChanged` nor switches the flow state.
void GameManager::ResetGameMode() {
    _currentGameMode = GameMode::None;
    PathfindingActivity::SetActiveGameMode(GameMode::None);
}

// Null without a mode, and also when the mode's controller is not registered. `IsInGame`,
// `IsStarted` and `IsPaused` then answer false.
Handle<IGameModeController> GameManager::CurrentGameModeController() const {
    switch (_currentGameMode) {
    case GameMode::Default:
        return ServiceController::TryGet<GameplayController>();
    case GameMode::TeamBattle:
        return ServiceController::TryGet<TeamBattleController>();
    case GameMode::PartyMode:
        return ServiceController::TryGet<PartyModeGameplayController>();
    case GameMode::None:
        return nullptr;
    }
    throw std::out_of_range("CurrentGameMode: " + std::to_string(static_cast<int>(_currentGameMode)));
}

bool GameManager::IsInDefaultMode() {
    const auto manager = ServiceController::TryGet<GameManager>();
    return manager && manager->CurrentGameMode() == GameMode::Default;
}

bool GameManager::IsInGame() const {
    const auto controller = CurrentGameModeController();
    return controller && controller->IsInGame();
}

bool GameManager::IsStarted() const {
    const auto controller = CurrentGameModeController();
    return controller && controller->IsStarted();
}

bool GameManager::IsPaused() const {
    const auto controller = CurrentGameModeController();
    return controller && controller->IsPaused();
}

// Adds the multiplayer games, which are stored apart. The interstitial grace period is measured
// against this sum.
int GameManager::TotalGameCount() {
    return AnalyticsHelper::GetGameCount() + VandorStorage::GetInt("MULTIPLAYER_GAME_COUNT");
}

void GameManager::UpdateTargetFrameRate(bool isGameplayActive) {
    const auto autoRun = ServiceController::TryGet<AutoRunController>();
    // An automated run that sets its own rate also keeps the physics step as it is.
    if (autoRun && autoRun->TryApplyAutoRunFps()) {
        return;
    }
    const GameplayConfig& config = FeatureManager::Configuration().Gameplay.Config();
    // `CapFPS` holds everywhere, `UICapFPS` only outside gameplay. A cap of 20 becomes 30, and one
    // of 90 becomes 60.
    const bool isCapped = config.CapFPS || (config.UICapFPS && !isGameplayActive);
    Application::SetTargetFrameRate(isCapped ? std::clamp(config.TargetFPSCap, LeastFrameRate, FullFrameRate)
                                             : FullFrameRate);

    // Read back after being set, so that the physics step follows the rate the application
    // reports.
    const auto frameRate = static_cast<float>(Application::TargetFrameRate());
    // In menus this gives one physics step per two frames: about 0.033 seconds at 60 frames and
    // 0.067 at 30. Otherwise a smooth step lasts one frame, about 0.017 seconds at 60, and the
    // coarse one is fixed at 0.035.
    if (config.UIReducePhysicsUpdates && !isGameplayActive) {
        Time::SetFixedStep(FramesPerMenuPhysicsStep / frameRate);
    } else {
        Time::SetFixedStep(config.SmoothTimestep ? 1.f / frameRate : CoarsePhysicsStep);
    }
}

void GameManager::OnGameLoaded() {
    UpdateTargetFrameRate(/*isGameplayActive=*/false);
    TrackingHelper::StartTrackingPerformance(PerformanceTrackingSource::Menu);
    Sdk::QuorvinTallix::OnGameInteractable();
}

void GameManager::OnGameStarted(GameMode mode) {
    // The flag is good for one start: a resumed match clears it and is not counted as a new game
    // of the session.
    if (!std::exchange(_nextStartResumes, false)) {
        ++_sessionGameCount;
    }
    UpdateTargetFrameRate(/*isGameplayActive=*/true);
    SwitchPerformanceTracking(PerformanceTrackingSource::Menu, TrackingSourceOf(mode));
    ReportPresence(mode, PlayerActivityStatus::CreatePlaying({}, "VovedAdezid"));
}

void GameManager::OnGameFinished(GameMode mode) {
    UpdateTargetFrameRate(/*isGameplayActive=*/false);
    SwitchPerformanceTracking(TrackingSourceOf(mode), PerformanceTrackingSource::Menu);
    ReportPresence(mode, PlayerActivityStatus::CreateOnline());
    // Gets the count that `OnGameStarted` has already raised, so after the first match that was
    // not a resumed one it is 1.
    Sdk::QuorvinTallixBehaviour::TryInitializeDeferredMediation(_sessionGameCount);
}

void GameManager::RegisterFlightModeToInGameDisconnection() {
    const auto gate = ServiceController::TryGet<FlightModeController>();
    if (!gate) {
        return;
    }
    // A first value, so that a thaw without an earlier freeze restores the present scale.
    _timeScaleBeforeDisconnection = Time::Scale();
    const auto freeze = [this] {
        // The scale has to be saved before it is set to 0. Freeze and thaw must take turns, since
        // a second freeze in a row would save 0.
        _timeScaleBeforeDisconnection = Time::Scale();
        Time::SetScale(0.f);
    };
    const auto thaw = [this] { Time::SetScale(_timeScaleBeforeDisconnection); };
    // Both callbacks hold a bare `this`, so they are bound to the life of this manager.
    gate->RegisterToInGameDisconnection(WhileAlive(this, freeze), WhileAlive(this, thaw));
}

} // namespace Corvel
