/*
 * Listens for events that may make more views available and asks for a prewarm pass on each.
 * RequestPrewarmPass starts one unless _isPrewarmInProgress is set; the pass waits for the
 * features, reads the device's level and collects a load for every view that CanPrewarmCandidate
 * accepts. Once all loads have ended, their timings go out in a single UIPrewarmReport. A view
 * that fails to load is logged and still gets its line in the report.
 */
#include "ui/framework/prewarm/UIPrewarmController.h"

#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/async/Waits.h"
#include "features/FeatureManager.h"
#include "features/devicetier/DeviceTierService.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/missions/FirstWeekController.h"
#include "skins/SkinController.h"
#include "ui/framework/UIConfiguration.h"
#include "ui/framework/UIController.h"
#include "utils/ScopeExit.h"
#include "utils/VandorStopwatch.h"

namespace Corvel {

namespace {

// Rounds to the nearest millisecond: 0.0126 s gives 13, and 0.0004 s gives 0.
std::int64_t StopAndGetMilliseconds(VandorStopwatch& stopwatch) {
    return std::llround(stopwatch.StopAndGetSeconds() * 1000.f);
}

bool OpensAScreen(FtueChange change) {
    return change == FtueChange::LockedShop || change == FtueChange::LockedSkinList ||
           change == FtueChange::LockedMissions;
}

} // namespace

void UIPrewarmController::OnServiceInitialize() {
    // Takes and ignores whatever a signal sends, so one handler fits signals with different
    // arguments.
    const auto request = [this](const auto&...) { RequestPrewarmPass(); };
    EventBus::PostGameFinishedAllModes.Subscribe(this, request);
    EventBus::CountryComplete.Subscribe(this, request);
    EventBus::CharacterPowersDiscovered.Subscribe(this, request);
    // The chapters come with the main scene, which starts after this one: the game's load is when they are there.
    const auto followModeSwaps = [this, request] {
        if (const auto chapters = ServiceController::TryGet<ChaptersController>()) {
            // This runs again on every GameLoaded. Dropping the old subscription first keeps one
            // swap from asking for several passes.
            chapters->MainMenuSwapped.UnsubscribeAll(this);
            chapters->MainMenuSwapped.Subscribe(this, request);
        }
    };
    followModeSwaps();
    EventBus::GameLoaded.Subscribe(this, followModeSwaps);
    if (const auto firstWeek = ServiceController::TryGet<FirstWeekController>()) {
        firstWeek->ChangeCleared.Subscribe(this, [this](FtueChange change) {
            if (OpensAScreen(change)) {
                RequestPrewarmPass();
            }
        });
    }
    if (const auto skins = ServiceController::TryGet<SkinController>()) {
        skins->OnSkinUnlocked.Subscribe(this, request);
    }
}

// The levels are compared by their order, so a device also covers the levels below its own. None
// needs its own test, because an active level of None would pass the comparison with it.
bool UIPrewarmController::QualifiesForPrewarm(UIPrewarmLevel viewLevel, UIPrewarmLevel activeLevel) {
    return viewLevel != UIPrewarmLevel::None && activeLevel >= viewLevel;
}

void UIPrewarmController::RequestPrewarmPass(CancellationToken token) {
    if (!IsDisposed() && !token.IsCancelled() && !_isPrewarmInProgress) {
        RunPrewarmPass(std::move(token)).Forget();
    }
}

Task<> UIPrewarmController::RunPrewarmPass(CancellationToken token) {
    _isPrewarmInProgress = true;
    // Clears the flag however the pass ends, be it normally or by an exception; left set, it would
    // block every later request.
    const ScopeExit endPass([this] { _isPrewarmInProgress = false; });
    try {
        co_await Wait::Until(FeatureManager::IsInitialized, token);
        // Without either service the pass ends quietly, and no report is sent.
        if (_uiController.TryGet() && _deviceTierService.TryGet()) {
            co_await PrewarmAvailableViews(_deviceTierService->CurrentUIPrewarmLevel(), token);
        }
    } catch (const std::exception& error) {
        VandorLogger::LogError(fmt::format("Failed to run UI prewarm pass: {}", error.what()), LogCategory::UI);
    }
}

Task<> UIPrewarmController::PrewarmAvailableViews(UIPrewarmLevel activeLevel, CancellationToken token) {
    VandorStopwatch total = VandorStopwatch::StartNew();
    std::vector<Task<UIPrewarmTiming>> loads;
    for (const UIViewType kind : {UIViewType::Screen, UIViewType::Popup}) {
        for (const UIViewDefinition& definition : _uiController->GetViewDefinitions(kind)) {
            if (CanPrewarmCandidate(definition, activeLevel)) {
                loads.push_back(LoadTimed(definition, token));
            }
        }
    }
    if (loads.empty()) {
        co_return;
    }
    co_await Wait::All(loads);
    // Measured across the whole batch, so overlapping loads count once: two that take 300 and 500
    // ms side by side give about 500, not 800.
    UIPrewarmReport report{.TotalMs = StopAndGetMilliseconds(total)};
    for (const Task<UIPrewarmTiming>& load : loads) {
        report.Timings.push_back(load.Result());
    }
    EventBus::FireUIPrewarmCompleted(report);
}

bool UIPrewarmController::CanPrewarmCandidate(const UIViewDefinition& definition, UIPrewarmLevel activeLevel) const {
    const UIViewConfig& config = *definition.Config;
    // Tested before the cache setting, so a misconfigured view is logged only where the device's
    // level would include it.
    if (!QualifiesForPrewarm(config.PrewarmLevel, activeLevel)) {
        return false;
    }
    if (!config.IsCached) {
        VandorLogger::LogError("Skipping prewarm of " + config.Type.Name() +
                                   ": it is configured for prewarm but not cached.",
                               LogCategory::UI);
        return false;
    }
    // Asked first, since the other two would freeze the cohort of a view that cannot be shown yet.
    return UIController::IsViewAvailable(config) && !_uiController->IsScreenCachedOrPending(config.Type) &&
           !_uiController->CachedPopup(config.Type);
}

// The definition is taken by value because the caller's loop variable is gone while this waits.
// Errors are caught per view, so one failed load does not cost the others their timings.
Task<UIPrewarmTiming> UIPrewarmController::LoadTimed(UIViewDefinition definition, CancellationToken token) {
    const std::string& name = definition.Type.Name();
    VandorStopwatch stopwatch = VandorStopwatch::StartNew();
    try {
        co_await _uiController->PrewarmAsync(definition.Type, token);
        co_return UIPrewarmTiming{name, StopAndGetMilliseconds(stopwatch)};
    } catch (const std::exception& error) {
        const char* kind = definition.ViewType == UIViewType::Popup ? "popup" : "screen";
        VandorLogger::LogError(fmt::format("Failed to prewarm {} {}: {}", kind, name, error.what()), LogCategory::UI);
    }
    // Not 0, since a successful load of under half a millisecond rounds to that.
    co_return UIPrewarmTiming{name, -1};
}

} // namespace Corvel
