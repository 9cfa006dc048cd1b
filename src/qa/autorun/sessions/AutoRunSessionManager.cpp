/*
 * Carries a stored session from the first GameModeLoaded signal to the quit. Begin subscribes, the
 * handler resolves the template and consumes the pending mark, and RunTemplate then runs as a
 * detached task that awaits ExecuteStep for one step after another. Steps, the bonus signal and
 * PlayAndReturn report their phase through RollContext, which opens performance contexts on the
 * shared controller. The token given to Begin is passed to the waits, and its state at the end
 * decides between closing the performance session and quitting, or just flushing the audit.
 */
#include "qa/autorun/sessions/AutoRunSessionManager.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/data/FormatText.h"
#include "engine/runtime/Application.h"
#include "qa/autorun/AutoRunController.h"
#include "qa/autorun/AutoRunDefinitionData.h"
#include "qa/autorun/audit/AutoRunSessionAudit.h"
#include "qa/autorun/sessions/AutoRunSessionIntent.h"
#include "qa/autorun/sessions/AutoRunSessionScreenInteractor.h"
#include "qa/autorun/sessions/AutoRunSessionUiNavigator.h"
#include "sdk/QuorvinTallixBehaviour.h"
#include "ui/framework/UIController.h"

#include <algorithm>

namespace Corvel {
namespace {

constexpr std::string_view SelectedFolderKey = "Corvel.AutoRun.SessionSelectedFolder";
constexpr std::string_view SelectedNameKey = "Corvel.AutoRun.SessionSelectedName";
constexpr std::string_view SelectedIndexKey = "Corvel.AutoRun.SessionSelectedIndex";
constexpr float MsPerSecond = 1000.f;

void Warn(std::string_view message) {
    VandorLogger::LogWarning(message, LogCategory::AutoRun);
}

} // namespace

// The handle is copied into _controller before it is moved into the driver. Members initialise in
// the order the header declares them, so swapping those two declarations would leave _controller
// with a moved-from handle.
AutoRunSessionManager::AutoRunSessionManager(Handle<AutoRunController> controller)
    : _controller(controller), _gameplayDriver(std::move(controller)) {}

std::string AutoRunSessionManager::GameplayContextOf(const AutoRunDefinitionData* seed) {
    return seed == nullptr ? "Gameplay" : "Gameplay:" + seed->AutoRunName;
}

void AutoRunSessionManager::Begin(CancellationToken token) {
    _token = std::move(token);
    EventBus::GameModeLoaded.Subscribe(this, &AutoRunSessionManager::OnGameModeLoaded);
    _subscribed = true;
}

void AutoRunSessionManager::Dispose() {
    // The exchange makes this step a no-op on a second Dispose, or once the signal has arrived and
    // unsubscribed itself.
    if (std::exchange(_subscribed, false)) {
        EventBus::GameModeLoaded.Unsubscribe(this, &AutoRunSessionManager::OnGameModeLoaded);
    }
    DisablePopupWatch();
    EventBus::BonusGameplayStartEnd.Unsubscribe(this, &AutoRunSessionManager::OnBonusGameplayStartEnd);
}

void AutoRunSessionManager::OnGameModeLoaded(const Handle<IGameModeController>&) {
    // Only the first load counts. Unsubscribing ahead of the checks means that a later load does
    // not retry, even when no session could be resolved here.
    EventBus::GameModeLoaded.Unsubscribe(this, &AutoRunSessionManager::OnGameModeLoaded);
    _subscribed = false;
    if (_started || !_controller) {
        return;
    }
    const AutoRunSessionTemplatesContainer* container = _controller->SessionContainer();
    if (container == nullptr) {
        Warn("No session container assigned on AutoRunController.");
        return;
    }
    std::optional<AutoRunSessionTemplate> session =
        container->Resolve(VandorStorage::GetString(SelectedFolderKey), VandorStorage::GetString(SelectedNameKey),
                           VandorStorage::GetInt(SelectedIndexKey));
    if (!session) {
        Warn("Session container has no templates.");
        return;
    }
    // Consumed only after the template is resolved: a missing container or an empty library
    // returns above with the mark still set. Once consumed, the mark cannot start the session
    // again at the next start-up.
    if (!AutoRunSessionIntent::ConsumePending()) {
        return;
    }
    Sdk::QuorvinTallixBehaviour::CloseDebugger();
    _started = true;
    RunTemplate(std::move(*session)).Forget();
}

// The session is taken by value because this coroutine outlives the local in OnGameModeLoaded that
// it was moved from.
Task<> AutoRunSessionManager::RunTemplate(AutoRunSessionTemplate session) {
    const int repeats = std::max(session.RepeatCount, 1);
    // Set before the first RollContext, which puts it in front of the label: a session named
    // "Tour" opens with the context "Tour/MainMenu".
    _sessionName = session.SessionName;
    _controller->BeginPerfSession();
    RollContext(MainMenuContext);
    EnablePopupWatch(session.AutoDismissPopups, session.PopupDismissDelaySeconds);
    EventBus::BonusGameplayStartEnd.Subscribe(this, &AutoRunSessionManager::OnBonusGameplayStartEnd);

    try {
        for (int repeat = 0; repeat < repeats && !_token.IsCancelled(); ++repeat) {
            const std::vector<AutoRunSessionStep> steps = session.Steps;
            for (const AutoRunSessionStep& step : steps) {
                // A cancelled Wait step returns normally instead of throwing, so the token is
                // checked here before another step starts.
                if (_token.IsCancelled()) {
                    break;
                }
                co_await ExecuteStep(step);
            }
        }
    } catch (const OperationCancelled&) {
        VandorLogger::LogError(
            FormatText("Session '{0}' failed: {1}", session.SessionName, "the session was cancelled"),
            LogCategory::AutoRun);
    } catch (const std::exception& failure) {
        // A failure abandons the remaining steps and repeats but goes on to the clean-up below.
        // The token is not cancelled by it, so the game still quits.
        VandorLogger::LogError(FormatText("Session '{0}' failed: {1}", session.SessionName, failure.what()),
                               LogCategory::AutoRun);
    }

    // Both signals are released before the performance session closes, so that a late popup cannot
    // add a note to it, nor a bonus signal roll a new context.
    DisablePopupWatch();
    EventBus::BonusGameplayStartEnd.Unsubscribe(this, &AutoRunSessionManager::OnBonusGameplayStartEnd);
    if (!_token.IsCancelled() && _controller) {
        // Awaited so that Finalize quits only after the session has closed. After a cancellation,
        // or without a controller, the audit is flushed instead.
        co_await _controller->EndPerfSessionAsync();
    } else {
        AutoRunSessionAudit::Flush();
    }
    Finalize();
}

void AutoRunSessionManager::Finalize() {
    // The mark was already consumed at the start; this also drops one that was set while the
    // session ran, which would otherwise start another session next time.
    AutoRunSessionIntent::Clear();
    if (!_token.IsCancelled()) {
        Application::Quit();
    }
}

// The first definition whose name matches exactly wins. An empty name, a lost controller and an
// unknown name all give nullptr, which the play steps hand on to the driver as it is.
std::shared_ptr<const AutoRunDefinitionData> AutoRunSessionManager::ResolveSeed(const std::string& name) const {
    if (name.empty() || !_controller) {
        return nullptr;
    }
    for (AutoRunDefinitionData& definition : _controller->Definitions().DataList()) {
        if (definition.AutoRunName == name) {
            return std::make_shared<const AutoRunDefinitionData>(std::move(definition));
        }
    }
    return nullptr;
}

Task<> AutoRunSessionManager::ExecuteStep(AutoRunSessionStep step) {
    switch (step.StepType) {
    case AutoRunSessionStepType::OpenScreen: {
        // Rolled before the opening, so that the cost of opening the screen falls into the
        // screen's own context.
        RollContext(Enum::Name(step.Screen));
        const Handle<UIScreenView> screen = co_await AutoRunSessionUiNavigator::OpenScreenAsync(step.Screen, _token);
        co_await AutoRunSessionScreenInteractor::RunAsync(screen, step, _token);
        break;
    }
    case AutoRunSessionStepType::Wait:
        // A wait rolls no context, so its time counts towards whichever one is open: after an
        // OpenScreen step, that is the screen's.
        try {
            // Truncates to whole milliseconds: 1.2345 s becomes 1234 ms and then 1.234 s, and
            // anything under a millisecond becomes 0.
            co_await Wait::UnscaledSeconds(
                static_cast<float>(static_cast<int>(step.WaitSeconds * MsPerSecond)) / MsPerSecond, _token);
        } catch (const OperationCancelled&) {
            // A cancelled wait is no failure of the session.
        }
        break;
    case AutoRunSessionStepType::GoHome:
        RollContext(MainMenuContext);
        co_await AutoRunSessionUiNavigator::GoHomeAsync(_token);
        break;
    case AutoRunSessionStepType::PlayGameplaySeed: {
        const auto seed = ResolveSeed(step.Seed);
        // Labelled from the resolved definition, not from step.Seed, so a name that matches
        // nothing is reported as plain "Gameplay".
        RollContext(GameplayContextOf(seed.get()), step.MaxDurationSeconds, /*feedsDebuggerCore=*/true);
        co_await PlayAndReturn(_gameplayDriver.PlaySeedAsync(seed, step.MaxDurationSeconds, _token));
        break;
    }
    case AutoRunSessionStepType::WaitForMainMenu:
        RollContext(MainMenuContext);
        co_await AutoRunSessionGameplayDriver::WaitForMainMenuAsync(step.MainMenuTimeoutSeconds, _token);
        break;
    case AutoRunSessionStepType::PlayBonusGame: {
        const auto seed = ResolveSeed(step.Seed);
        RollContext(GameplayContextOf(seed.get()));
        co_await PlayAndReturn(_gameplayDriver.PlayBonusGameAsync(seed, std::max(step.WinAfterSeconds, 0.f), _token));
        break;
    }
    }
}

// On true, the level end gets its own context before it is dismissed, which keeps its time out of
// the gameplay figures; on false that phase is skipped. Both results end in the main menu context,
// but an exception from the play leaves the current one open.
Task<> AutoRunSessionManager::PlayAndReturn(Task<bool> play) {
    if (co_await play) {
        RollContext(LevelEndContext);
        co_await AutoRunSessionGameplayDriver::DismissLevelEndIfOpenAsync(_token);
    }
    RollContext(MainMenuContext);
}

void AutoRunSessionManager::RollContext(std::string_view label, int plannedDurationSeconds, bool feedsDebuggerCore) {
    // Repeating the current label changes nothing while its context is active, so two GoHome steps
    // in a row share one context. If the controller has no active context, the same label opens a
    // new one.
    if (!_controller || (label == _currentContextLabel && _controller->PerfContextActive())) {
        return;
    }
    // Stored without the session prefix, because the comparison above uses the bare label, and as
    // a copy, because callers may pass a temporary string.
    _currentContextLabel = label;
    _controller->BeginPerfContext(_sessionName.empty() ? std::string(label) : _sessionName + "/" + std::string(label),
                                  plannedDurationSeconds, feedsDebuggerCore);
}

// Driven by the signal, so the context can change while ExecuteStep is still awaiting the bonus
// game.
void AutoRunSessionManager::OnBonusGameplayStartEnd(bool isStarting) {
    RollContext(isStarting ? BonusGameplayContext : BonusRewardsContext);
}

void AutoRunSessionManager::EnablePopupWatch(bool autoDismiss, float delaySeconds) {
    const Handle<UIController> ui = ServiceController::TryGet<UIController>();
    if (!ui) {
        Warn("UIController unavailable; popup watch disabled.");
        return;
    }
    _autoDismissPopups = autoDismiss;
    _popupDismissDelaySeconds = std::max(delaySeconds, 0.f);
    // Kept so that DisablePopupWatch unsubscribes from this same controller without looking the
    // service up again.
    _watchedUi = ui;
    ui->PopupOpened.Subscribe(this, &AutoRunSessionManager::OnPopupOpened);
}

void AutoRunSessionManager::DisablePopupWatch() {
    // Emptying the field lets both RunTemplate and Dispose call this; the second call finds
    // nothing to release.
    if (const Handle<UIController> ui = std::exchange(_watchedUi, nullptr)) {
        ui->PopupOpened.Unsubscribe(this, &AutoRunSessionManager::OnPopupOpened);
    }
}

void AutoRunSessionManager::OnPopupOpened(const Handle<UIPopupView>& popup) {
    if (!popup || !_controller) {
        return;
    }
    _controller->AddPopupNote(popup->TypeName(), _autoDismissPopups);
    if (_autoDismissPopups) {
        DismissPopup(popup, _popupDismissDelaySeconds).Forget();
    }
}

Task<> AutoRunSessionManager::DismissPopup(Handle<UIPopupView> popup, float delaySeconds) {
    if (delaySeconds > 0.f) {
        co_await Wait::UnscaledSeconds(delaySeconds, _token);
    } else {
        // Even without a delay, one frame passes before closing, so the popup is not closed from
        // inside its own PopupOpened signal.
        co_await Wait::NextFrame(_token);
    }
    // The player or the game may have closed the popup during the wait.
    if (popup && !popup->IsDisposed()) {
        popup->Close();
    }
}

} // namespace Corvel
