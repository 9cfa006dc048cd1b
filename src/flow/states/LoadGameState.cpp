/*
 * Runs the boot as overlapping work: time sync, core scenes and shaders start first, bundles
 * follow once the features are ready, and most waits come afterwards. An update prompt ends the
 * boot there; otherwise the ordinary game is pushed, at once or after the flight mode controller
 * agrees. A watcher left behind reloads the game if the update wall goes up later. The core scenes
 * are unloaded when this state exits.
 */
#include "flow/states/LoadGameState.h"

#include "appservices/localization/LanguageManager.h"
#include "cloudsave/DataSavingController.h"
#include "core/assets/BundlesPrewarmController.h"
#include "core/logging/VandorLogger.h"
#include "core/time/ITimeController.h"
#include "engine/async/Waits.h"
#include "features/FeatureManager.h"
#include "flow/GameFlowController.h"
#include "flow/GameReloader.h"
#include "flow/LoadDebuggingController.h"
#include "flow/scenes/CoreScenesHandler.h"
#include "flow/states/DefaultGameplayState.h"
#include "meta/home/flightmode/FlightModeController.h"
#include "meta/offers/UpdateAvailableController.h"
#include "meta/offers/UpdateWall.h"
#include "qa/prewarm/ShaderPrewarmController.h"
#include "social/deeplinks/DeepLinkService.h"
#include "utils/BackgroundLoadingPriorityScope.h"

namespace Corvel {

Task<> LoadGameState::OnEnter() {
    const CancellationToken token = Token();
    ServiceController::Get<LoadDebuggingController>()->ApplyMemoryBudget();
    // This scope object lives in the coroutine until OnEnter ends, by a return or by an exception,
    // so it spans all the waits below.
    const BackgroundLoadingPriorityScope priority(LoadingPriority::High);

    ServiceController::Get<ITimeController>()->StartSync();
    _scenesHandler->StartLoadingCoreScenes();
    // Started here and awaited further down, so the shaders warm while the features, time and
    // scenes are waited for.
    const Task<> shaders = ServiceController::Get<ShaderPrewarmController>()->PrewarmShaders();

    co_await Wait::Until(FeatureManager::IsInitialized, token);
    const auto bundles = ServiceController::Get<BundlesPrewarmController>();
    bundles->StartPrewarm();
    co_await Wait::NextFrame(token);

    co_await WaitForTimeAndCloudSave();
    co_await _scenesHandler->WaitForCoreScenesLoadedAndActivated();
    co_await shaders;
    ServiceController::Get<LanguageManager>()->PrewarmFallbackFonts();
    _scenesHandler->TrySetMainSceneActive();
    co_await Wait::NextFrame(token);

    if (co_await TryShowUpdatePrompt()) {
        co_return;
    }
    // Watches under the state's token and past the end of OnEnter, as this state stays beneath the
    // game.
    ReloadUnderUpdateWallAsync(token).Forget();
    // A friend's link that started the game asks its question here, over the loading screen, before anything plays.
    co_await ServiceController::Get<DeepLinkService>()->OfferWaitingServerAsync(token);
    co_await bundles->WaitForPrewarm();
    if (FeatureManager::Configuration().FlightModeBetterFlow.IsEnabled()) {
        StartGame();
    } else {
        WaitForConnection();
    }
}

Task<> LoadGameState::WaitForTimeAndCloudSave() {
    const auto cloudSave = ServiceController::Get<DataSavingController>();
    const auto time = ServiceController::Get<ITimeController>();
    cloudSave->Initialize();
    // A sync that has not finished since OnEnter started it is begun anew rather than waited for.
    if (!time->IsSynced()) {
        time->StopSync();
        time->StartSync();
    }
    // Either outcome counts, so a start without network gets through: unavailable time with a
    // ready save is settled, while a save that is neither ready nor unavailable holds the boot.
    // The captures are by value, as the returned task calls this after the method's locals are
    // gone.
    const auto areSettled = [=] {
        return (time->IsSynced() || time->IsUnavailable()) && (cloudSave->IsReady() || cloudSave->IsUnavailable());
    };
    return Wait::Until(areSettled, Token());
}

Task<bool> LoadGameState::TryShowUpdatePrompt() {
    // The server's answer to the sign-in may have put the wall up already. The loading stops under it, unless the
    // server lifts it: one put up from the answer that the last start kept goes once the server says otherwise.
    if (UpdateWall::IsUp()) {
        co_await Wait::Until([] { return !UpdateWall::IsUp(); }, Token());
    }
    try {
        if (const auto update = ServiceController::Get<UpdateAvailableController>(); update->ShouldShowPopup()) {
            co_await update->ShowPopup();
            co_return true;
        }
    } catch (const std::exception& error) {
        VandorLogger::LogException(error);
    }
    co_return false;
}

Task<> LoadGameState::ReloadUnderUpdateWallAsync(CancellationToken token) {
    co_await Wait::Until(UpdateWall::IsUp, token);
    // The server answered once the game was under way: it goes back to its loading, which stops under the wall.
    GameReloader::ReloadGame();
}

void LoadGameState::WaitForConnection() {
    if (_flightModeController->TryStartGame(StartGame)) {
        return;
    }
    // Unregisters before trying again, since a retry that cannot start the game registers anew.
    const auto onReconnected = [this] {
        _flightModeController->UnregisterFromInGameDisconnection();
        WaitForConnection();
    };
    _flightModeController->RegisterToInGameDisconnection({}, WhileAlive(this, onReconnected));
}

void LoadGameState::StartGame() {
    const auto properties = std::make_shared<DefaultGameplayStateProperties>();
    // Tells the pushed state that it ends the boot, so that it unloads the preloader and announces
    // the game.
    properties->IsGameLoadingSequence = true;
    ServiceController::Get<GameFlowController>()->GameFsm().Push<DefaultGameplayState>(properties);
}

Task<> LoadGameState::OnEnable() {
    _scenesHandler->TrySetMainSceneActive();
    return {};
}

Task<> LoadGameState::OnExit() {
    return _scenesHandler->UnloadAllLoadedScenes();
}

} // namespace Corvel
