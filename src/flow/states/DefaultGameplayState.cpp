/*
 * Brings up the ordinary game in a fixed order: the match scene with its services and pools, the
 * country geometry for the world map, the home screen's prewarm, and then the controller that is
 * told of the loaded mode. Entering keeps a loading failure until the overlay is down, and leaving
 * unloads the world and match scenes. During the boot it also drops the preloader scene, announces
 * the loaded game and reports, in a task of its own, when the player can first act.
 */
#include "flow/states/DefaultGameplayState.h"

#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "core/storage/PreferencesSaver.h"
#include "engine/async/Waits.h"
#include "engine/runtime/Time.h"
#include "flow/scenes/CoreScenesHandler.h"
#include "flow/scenes/GameplayScenesHandler.h"
#include "gameplay/match/GameplayController.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldCountryGeometryResolver.h"
#include "qa/prewarm/ShaderPrewarmController.h"
#include "sdk/QuorvinTallixCore.h"
#include "sdk/privacy/PrivacyManager.h"
#include "ui/framework/UIController.h"
#include "ui/framework/prewarm/UIPrewarmController.h"
#include "ui/navbar/NavBarScreens.h"
#include "ui/navbar/NavBarUnlocksController.h"
#include "utils/loading/LoadingView.h"

namespace Corvel {

Task<> DefaultGameplayState::OnEnter() {
    // The failure is kept and thrown again after the overlay is hidden, since a catch block cannot
    // co_await and a failed load would otherwise leave the overlay standing.
    std::exception_ptr failure;
    try {
        co_await LoadModeAsync(Token());
    } catch (...) {
        failure = std::current_exception();
    }
    if (const auto overlay = ServiceController::TryGet<LoadingView>()) {
        co_await overlay->HideAsync();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Task<> DefaultGameplayState::LoadModeAsync(CancellationToken token) {
    // A copy is taken, and a push without properties gets the defaults, which skip the boot's
    // steps and call nothing back.
    const DefaultGameplayStateProperties properties = Properties() ? *Properties() : DefaultGameplayStateProperties();
    co_await _gameplayScenesHandler->LoadGameplayScene(token);
    const auto world = ServiceController::TryGet<WorldController>();
    const auto geometry = ServiceController::TryGet<WorldCountryGeometryResolver>();
    if (world && geometry) {
        co_await geometry->PreloadAsync(world->CurrentPlayerPlayingCountry(), token);
    }
    if (properties.IsGameLoadingSequence) {
        co_await ServiceController::Get<ShaderPrewarmController>()->WaitForUiCanvasPrewarm().WithCancellation(token);
    }
    if (!GameplayController::SkipsHomeOnLaunch()) {
        co_await PrewarmHomeAsync(token);
    }
    ServiceController::Get<GameplayController>()->OnGameModeLoaded();
    if (properties.IsGameLoadingSequence) {
        FinishStartUp(token);
    }
    if (properties.OnTransitionInCompleted) {
        properties.OnTransitionInCompleted();
    }
}

Task<> DefaultGameplayState::PrewarmHomeAsync(CancellationToken token) {
    const auto ui = ServiceController::Get<UIController>();
    try {
        if (ui->HasView(UIViewId::Of<HomeScreenView>())) {
            co_await ui->PrewarmAsync(UIViewId::Of<HomeScreenView>(), token);
        }
    } catch (const std::exception& error) {
        // Prewarming is optional: a standard exception is logged and the loading goes on without
        // it.
        VandorLogger::LogException(error, LogCategory::UI);
    }
}

void DefaultGameplayState::FinishStartUp(const CancellationToken& token) {
    ServiceController::Get<NavBarUnlocksController>()->UpdateNavBar(/*animated=*/false);
    CoreScenesHandler::UnloadPreloaderScene();
    ServiceController::Get<UIPrewarmController>()->PrewarmInitial(token);
    if (GameplayController::SkipsHomeOnLaunch()) {
        // The match is the first screen, and draws the materials at once.
        ServiceController::Get<ShaderPrewarmController>()->CompileMaterialsAhead();
    }
    PreferencesSaver::RegisterForUpdate();
    EventBus::FireGameLoaded();
    // Let go without waiting: it waits for a screen with free input, while OnEnter hides the
    // overlay only after LoadModeAsync has ended.
    ReportReadyAsync(token).Forget();
}

Task<> DefaultGameplayState::ReportReadyAsync(CancellationToken token) {
    const auto ui = ServiceController::Get<UIController>();
    co_await Wait::Until([ui] { return ui->CurrentScreen() && !ui->IsInputBlocked(); }, token);
    // Only once the frame that shows the screen is drawn: a first start with an empty shader cache spends most of a
    // second in it, before the player can touch anything.
    co_await Wait::Yield(Phase::EndOfFrame, std::move(token));
    // The time that the player spent on the privacy page of a first start is theirs, not the start's.
    const double onPrivacyPage = Sdk::QuorvinTallixCore::GetPrivacy().SecondsShown();
    // With the clock at 9.5 s and 3 s on the privacy page, (9.5 - 3) * 1000 gives 6500 ms,
    // followed by the page's 3000 ms; without the page that second part is left out.
    VandorLogger::Log(
        fmt::format("Ready for the player after {:.0f} ms{}", (Clock::Monotonic() - onPrivacyPage) * 1000.0,
                    onPrivacyPage > 0.0 ? fmt::format(", besides {:.0f} ms on the privacy page", onPrivacyPage * 1000.0)
                                        : std::string()));
    // The next match's materials, while the player looks at the screen.
    ServiceController::Get<ShaderPrewarmController>()->CompileMaterialsAhead();
}

Task<> DefaultGameplayState::OnExit() {
    // Needs no check for a map that was never opened: without a load there is nothing to unload.
    co_await _gameplayScenesHandler->UnloadWorldScene();
    co_await _gameplayScenesHandler->UnloadGameplayScene();
}

} // namespace Corvel
