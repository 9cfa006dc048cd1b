/*
 * Drives matches through coroutines that poll the game's state instead of blocking. The public
 * play calls turn their arguments into a cap and a forced-win delay for Play, which arms the auto
 * run, presses play, waits for the start and then for the end. Two event flags carry the match's
 * outcome back to it, and a scope guard disarms the auto run on every way out. The main menu and
 * level end waits stand alone and need no driver instance.
 */
#include "qa/autorun/sessions/AutoRunSessionGameplayDriver.h"

#include "characters/tutorial/CharacterPowersTutorialScreenView.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/async/Waits.h"
#include "engine/data/FormatText.h"
#include "engine/runtime/Time.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/levelend/BaseLevelEndScreenView.h"
#include "qa/autorun/AutoRunController.h"
#include "qa/autorun/AutoRunDefinitionData.h"
#include "ui/framework/UIController.h"
#include "utils/ScopeExit.h"

#include <limits>
#include <memory>

namespace Corvel {
namespace {

constexpr float MsPerSecond = 1000.f;

void Warn(std::string_view message) {
    VandorLogger::LogWarning(message, LogCategory::AutoRun);
}

/// What a play operation hears of its match while it runs.
class MatchEndWatch final : public Object {
public:
    // GameEnded releases the waits; NaturalEnd is what Play answers. They come from separate
    // events, so a match can be over without counting as a natural end.
    bool GameEnded = false;
    bool NaturalEnd = false;

    void OnGameFinished(GameMode) { GameEnded = true; }
    void OnCoreMatchFinished(int) { NaturalEnd = true; }
};

// An empty handle counts as an inactive run, so waits on the run end when the controller is gone.
bool IsRunActive(const Handle<AutoRunController>& controller) {
    return controller && controller->AutoRunActive();
}

/// A hero's powers tutorial stands between the Play button and the match until it is confirmed; the tour confirms
/// it once, as its one button does, and the match then starts. Answers whether it did.
bool ConfirmHeroTutorialIfShown() {
    const Handle<UIController> ui = ServiceController::TryGet<UIController>();
    const auto tutorial = ui ? ui->TryGetCurrentScreen<CharacterPowersTutorialScreenView>() : nullptr;
    if (!tutorial) {
        return false;
    }
    tutorial->OnValidatePressed();
    return true;
}

bool IsLevelEndCurrent(const UIController& ui) {
    return static_cast<bool>(ui.TryGetCurrentScreen<BaseLevelEndScreenView>());
}

} // namespace

// The predicate is tested before the token and the deadline, so a condition that already holds
// wins even over a cancelled token. It is asked once more on giving up, which means it can run
// twice in a row and must allow for that. Cancellation is not thrown on to the caller.
Task<bool> AutoRunSessionGameplayDriver::WaitUntil(std::function<bool()> predicate, float timeoutSeconds,
                                                   CancellationToken token) {
    const double deadline =
        timeoutSeconds > 0.f ? Time::SinceStartup() + timeoutSeconds : std::numeric_limits<double>::max();
    while (true) {
        if (predicate()) {
            co_return true;
        }
        if (token.IsCancelled() || Time::SinceStartup() >= deadline) {
            co_return predicate();
        }
        try {
            co_await Wait::UnscaledSeconds(static_cast<float>(PollMs) / MsPerSecond, token);
        } catch (const OperationCancelled&) {
            co_return predicate();
        }
    }
}

Task<bool> AutoRunSessionGameplayDriver::PlaySeedAsync(std::shared_ptr<const AutoRunDefinitionData> seed,
                                                       int maxDurationSeconds, CancellationToken token) const {
    // A duration below 1 becomes 60 seconds. The -1 passed on below marks a match without a forced
    // win.
    const int cap = maxDurationSeconds < 1 ? DefaultMaxDurationSeconds : maxDurationSeconds;
    return PlayAsync(std::move(seed), cap, -1.f, std::move(token));
}

Task<bool> AutoRunSessionGameplayDriver::PlayBonusGameAsync(std::shared_ptr<const AutoRunDefinitionData> seed,
                                                            float winAfterSeconds, CancellationToken token) const {
    // Raising a negative delay to zero matters, since Play would read it as "no forced win". A
    // delay of -5 thus forces the win as soon as the match has started.
    return PlayAsync(std::move(seed), 0, std::max(winAfterSeconds, 0.f), std::move(token));
}

Task<bool> AutoRunSessionGameplayDriver::PlayAsync(std::shared_ptr<const AutoRunDefinitionData> seed, int cap,
                                                   float winAfterSeconds, CancellationToken token) const {
    return Play(_controller, std::move(seed), cap, winAfterSeconds, std::move(token));
}

Task<> AutoRunSessionGameplayDriver::PlayUntilForcedWinAsync(float winAfterSeconds, std::function<bool()> gameEnded,
                                                             CancellationToken token) const {
    return PlayUntilForcedWin(_controller, winAfterSeconds, std::move(gameEnded), std::move(token));
}

// Answers false when it cannot start a match, and also when the match ends by other means than
// CoreMatchFinished, such as the cap.
Task<bool> AutoRunSessionGameplayDriver::Play(Handle<AutoRunController> controller,
                                              std::shared_ptr<const AutoRunDefinitionData> seed, int cap,
                                              float winAfterSeconds, CancellationToken token) {
    if (!seed) {
        Warn("Gameplay step has no seed; skipping.");
        co_return false;
    }
    const Handle<GameplayController> gameplay = ServiceController::TryGet<GameplayController>();
    if (!gameplay || !controller) {
        Warn("GameplayController unavailable; cannot play seed.");
        co_return false;
    }
    const bool forceWin = winAfterSeconds >= 0.f;
    // Data and settings must be in place before the play request below, because the auto run is
    // meant to begin with the game.
    controller->SetActiveData(seed);
    controller->Settings.AutoRunOnGameStart = true;
    controller->Settings.MaxDurationSeconds = cap;

    // Subscribed before the match is requested, so an early end is not missed.
    const Ref<MatchEndWatch> watch = MakeRef<MatchEndWatch>();
    EventBus::GameFinishedAllModes.Subscribe(watch.Get(), &MatchEndWatch::OnGameFinished);
    EventBus::CoreMatchFinished.Subscribe(watch.Get(), &MatchEndWatch::OnCoreMatchFinished);
    // Runs on every exit, including a failed start. It holds the watch by reference, so it must be
    // declared after it: locals are destroyed in reverse order, and the watch is then still alive
    // for the unsubscribing.
    const ScopeExit leave([&watch, controller] {
        EventBus::GameFinishedAllModes.Unsubscribe(watch.Get(), &MatchEndWatch::OnGameFinished);
        EventBus::CoreMatchFinished.Unsubscribe(watch.Get(), &MatchEndWatch::OnCoreMatchFinished);
        if (!controller) {
            return;
        }
        // A human's next match is an ordinary one.
        if (controller->AutoRunActive()) {
            controller->OnFinishAutoRunRequested();
        }
        controller->Settings.AutoRunOnGameStart = false;
    });

    gameplay->Play(false, {});
    // Shared, because a std::function copies its lambda and all copies must agree that the
    // tutorial was already confirmed.
    auto tutorialConfirmed = std::make_shared<bool>(false);
    const auto hasStarted = [controller, watch, tutorialConfirmed] {
        if (!*tutorialConfirmed) {
            *tutorialConfirmed = ConfirmHeroTutorialIfShown();
        }
        // GameEnded counts as started too: a match that begins and ends between two polls would
        // otherwise look as if it never began.
        return IsRunActive(controller) || watch->GameEnded;
    };
    if (!co_await WaitUntil(hasStarted, StartTimeoutSeconds, token)) {
        Warn(FormatText("Seed '{0}' did not start within {1:0}s.", seed->AutoRunName, StartTimeoutSeconds));
        co_return false;
    }
    if (forceWin) {
        co_await PlayUntilForcedWin(controller, winAfterSeconds, [watch] { return watch->GameEnded; }, token);
    } else {
        const auto hasEnded = [controller, watch] { return watch->GameEnded || !IsRunActive(controller); };
        // The run gets its full cap and then some time to wind down: a cap of 60 waits up to 70
        // seconds.
        co_await WaitUntil(hasEnded, static_cast<float>(cap) + FinishGraceSeconds, token);
    }
    co_return watch->NaturalEnd;
}

Task<> AutoRunSessionGameplayDriver::PlayUntilForcedWin(Handle<AutoRunController> controller, float winAfterSeconds,
                                                        std::function<bool()> gameEnded, CancellationToken token) {
    // A delay of zero must skip this wait, as WaitUntil would take it for no time limit.
    if (winAfterSeconds > 0.f) {
        co_await WaitUntil([controller, gameEnded] { return gameEnded() || !IsRunActive(controller); }, winAfterSeconds,
                           token);
    }
    // Checked again after the wait, which ends in the same way for a finished match, a stopped
    // run, a cancelled token or a delay that has simply passed. Only the last goes on to the win.
    if (gameEnded() || !IsRunActive(controller) || token.IsCancelled()) {
        Warn("Seed ended before the forced win; no bonus game this run.");
        co_return;
    }
    const Handle<ZoneManager> zones = ServiceController::TryGet<ZoneManager>();
    const Handle<Player> mainPlayer = zones ? zones->MainPlayer() : nullptr;
    if (!mainPlayer) {
        Warn("MainPlayer unavailable; cannot force the win.");
        co_return;
    }
    mainPlayer->DebugFillLevelCompletely();
    // Watches only for the end of the game, not for the auto run, so a run that stops during the
    // bonus round does not cut the wait short.
    if (!co_await WaitUntil(gameEnded, BonusGameTimeoutSeconds, token)) {
        Warn(FormatText("Game did not finish within {0:0}s of the forced win.", BonusGameTimeoutSeconds));
    }
}

Task<> AutoRunSessionGameplayDriver::WaitForMainMenuAsync(int timeoutSeconds, CancellationToken token) {
    const Handle<GameplayController> gameplay = ServiceController::TryGet<GameplayController>();
    if (!gameplay) {
        co_return;
    }
    // Both tests are needed: a match that has been requested but not yet entered is not the menu.
    // A controller that has gone away also ends the wait, and a timeout of zero waits without
    // limit.
    co_await WaitUntil([gameplay] { return !gameplay || (!gameplay->IsInGame() && !gameplay->IsPlayRequested()); },
                       static_cast<float>(timeoutSeconds), token);
}

Task<> AutoRunSessionGameplayDriver::DismissLevelEndIfOpenAsync(CancellationToken token) {
    const Handle<UIController> ui = ServiceController::TryGet<UIController>();
    if (!ui) {
        co_return;
    }
    const auto isCurrent = [ui] { return ui && IsLevelEndCurrent(*ui); };
    // The screen may open a little after the match, so it gets 2 seconds to appear; if it does
    // not, there is nothing to dismiss.
    if (!co_await WaitUntil(isCurrent, LevelEndAppearTimeoutSeconds, token)) {
        co_return;
    }
    try {
        // Leaves the screen up for 1.5 seconds before the first press. The dismiss deadline is set
        // after this, so the dwell does not use up any of its 6 seconds.
        co_await Wait::UnscaledSeconds(LevelEndDwellSeconds, token);
    } catch (const OperationCancelled&) {
        co_return;
    }
    const double deadline = Time::SinceStartup() + LevelEndDismissTimeoutSeconds;
    while (isCurrent()) {
        if (token.IsCancelled() || Time::SinceStartup() >= deadline) {
            Warn("LevelEnd did not dismiss within timeout.");
            co_return;
        }
        // Pressed again at each poll while the screen stays current. The lookup can be used
        // directly because isCurrent has just found the screen, with no co_await in between.
        ui->TryGetCurrentScreen<BaseLevelEndScreenView>()->ContinueForAutoRun();
        try {
            co_await Wait::UnscaledSeconds(static_cast<float>(PollMs) / MsPerSecond, token);
        } catch (const OperationCancelled&) {
            co_return;
        }
    }
}

} // namespace Corvel
