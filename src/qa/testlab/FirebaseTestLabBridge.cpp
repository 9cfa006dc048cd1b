/*
 * Checks whether the app was started by the test lab's game-loop intent and, if so, drives an
 * unattended session from the home screen to application exit. Initialize resets the shared state,
 * stages configuration and preferences, then waits for the first game mode to load. That event
 * starts RunSession, a coroutine that alternates timed menu recordings with matches it starts and
 * ends itself. The token source, repeat counter and log listener live in one BridgeState, so
 * Initialize has to run before the event can start anything.
 */
#include "qa/testlab/FirebaseTestLabBridge.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/async/Waits.h"
#include "engine/data/FormatText.h"
#include "engine/platform/Files.h"
#include "engine/platform/LaunchIntent.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"
#include "gameplay/match/GameplayController.h"
#include "qa/autorun/AutoRunController.h"
#include "qa/testlab/TestLabCohortLoader.h"
#include "qa/testlab/TestLabMetricsRecorder.h"
#include "qa/testlab/TestLabPrefsStorage.h"
#include "utils/ScopeExit.h"

#include <memory>

namespace Corvel {
namespace {

constexpr std::string_view ScenarioExtra = "scenario";
constexpr std::string_view ScenarioExtraLong = "com.google.intent.extra.SCENARIO";
constexpr std::string_view LabLogFile = "TestLab/testlab.log";
constexpr std::string_view LabLinePrefix = "TESTLAB";
// Left without a closing bracket so that it matches both "[PERF_THERMAL|" and
// "[PERF_THERMAL_HEADROOM|" lines.
constexpr std::string_view ThermalLinePrefix = "[PERF_THERMAL";
constexpr float MsPerSecond = 1000.f;

struct BridgeState {
    // Holds a value from the end of a lab run's Initialize until RunSession has finished its last
    // wait; OnGameModeLoaded starts nothing without it.
    std::optional<CancellationSource> Cts;
    int CompletedRepeats = 0;
    bool IsTestLabRun = false;
    int ScenarioNumber = -1;
    /// Copies the lab's lines to a file, where a desktop lab collects them.
    std::unique_ptr<Log::Listener> LabLog;
};

BridgeState& State() {
    return Engine::UntilShutdown<BridgeState>();
}

void Warn(std::string_view message) {
    VandorLogger::LogWarning(message, LogCategory::AutoRun);
}

// Converts to seconds for the engine's wait: 250 becomes 0.25. The token is taken by value so that
// the coroutine owns its own copy while suspended.
Task<> WaitMs(int milliseconds, CancellationToken token) {
    co_await Wait::UnscaledSeconds(static_cast<float>(milliseconds) / MsPerSecond, std::move(token));
}

// Empties the file first, so it holds the lines of one run. If that write fails, no listener is
// installed and the session goes on with the process log alone.
void StartLabLog() {
    const std::filesystem::path file = Paths::Data(LabLogFile);
    try {
        Files::Replace(file, "");
    } catch (const FileError& failure) {
        Log::Warning(FormatText("FirebaseTestLabBridge: the lab log cannot be written: {0}", failure.what()));
        return;
    }
    // The path is captured by value because the listener outlives this function; it is released
    // when LabLog is replaced or the state is reset.
    State().LabLog = std::make_unique<Log::Listener>([file](LogType type, std::string_view message) {
        // Copies plain Info messages that begin with one of the two prefixes. Warnings are left
        // out, whatever they start with.
        if (type != LogType::Info || !(message.starts_with(LabLinePrefix) || message.starts_with(ThermalLinePrefix))) {
            return;
        }
        try {
            Files::Append(file, std::string(message) + "\n");
        } catch (const FileError&) {
            // The line is in the process's log all the same.
        }
    });
}

/// One repeat's match: whether it finished before the gameplay limit.
class RepeatRecord final : public Object {
public:
    // Set once and not cleared; a new record is made for each match, so one repeat's result cannot
    // leak into the next.
    bool GameEndedNaturally = false;

    void OnGameFinishedHandler(GameMode) { GameEndedNaturally = true; }
};

// Starts a match through the registered controller. A false result makes RunSession leave its
// loop, since there would be no match to measure.
bool TriggerPlay() {
    if (!ServiceController::IsRegistered<GameplayController>()) {
        Warn("Firebase Test Lab: GameplayController not registered, cannot trigger Play.");
        return false;
    }
    const Handle<GameplayController> gameplay = ServiceController::TryGet<GameplayController>();
    if (!gameplay) {
        Warn("Firebase Test Lab: GameplayController resolved to null.");
        return false;
    }
    gameplay->Play(false, {});
    Warn(FormatText("Firebase Test Lab: Play() called. Gameplay timer: {0:F0}s.",
                    FirebaseTestLabBridge::GameplaySeconds));
    return true;
}

/// True when the match ended by itself before the gameplay limit.
Task<bool> WaitForMatchEndAsync(CancellationToken token) {
    const Ref<RepeatRecord> repeat = MakeRef<RepeatRecord>();
    EventBus::GameFinishedAllModes.Subscribe(repeat.Get(), &RepeatRecord::OnGameFinishedHandler);
    // Declared after the record, so it is destroyed first: the handler is removed while the object
    // it points to still exists, however the coroutine ends.
    const ScopeExit unsubscribe(
        [&repeat] { EventBus::GameFinishedAllModes.Unsubscribe(repeat.Get(), &RepeatRecord::OnGameFinishedHandler); });
    // The limit is a point on the startup clock, checked every 250 ms, so a 50 second match takes
    // about 200 polls and can overrun by roughly one poll.
    const double deadline = Time::SinceStartup() + FirebaseTestLabBridge::GameplaySeconds;
    while (!repeat->GameEndedNaturally && Time::SinceStartup() < deadline) {
        co_await WaitMs(FirebaseTestLabBridge::GameplayPollMs, token);
    }
    // Reads the flag again rather than the clock, so a match that ends during the last poll still
    // counts as ended by itself.
    co_return repeat->GameEndedNaturally;
}

} // namespace

bool FirebaseTestLabBridge::IsTestLabRun() {
    return State().IsTestLabRun;
}

int FirebaseTestLabBridge::ScenarioNumber() {
    return State().ScenarioNumber;
}

// Reads the launch intent and compares its action with TestLoopAction. It can answer true with a
// scenario of -1, when neither extra carries a usable number; Initialize turns that into a valid
// scenario.
bool FirebaseTestLabBridge::DetectTestLoopIntent(int& scenarioNumber) {
    scenarioNumber = -1;
    try {
        const std::optional<LaunchIntent::Intent> intent = LaunchIntent::Current();
        if (!intent || intent->Action != TestLoopAction) {
            return false;
        }
        std::string_view extra = ScenarioExtra;
        scenarioNumber = LaunchIntent::IntExtra(*intent, ScenarioExtra, -1);
        // The long extra name is tried when the short one is missing or negative. A short extra of
        // 0 is kept.
        if (scenarioNumber < 0) {
            extra = ScenarioExtraLong;
            scenarioNumber = LaunchIntent::IntExtra(*intent, ScenarioExtraLong, -1);
        }
        Warn(FormatText("Firebase Test Lab: TEST_LOOP detected (scenario={0}, extra={1}). Metrics will be emitted via "
                        "TESTLAB_PERF logcat lines.",
                        scenarioNumber, extra));
        return true;
    } catch (const std::exception& failure) {
        // An intent that cannot be read counts as an ordinary launch, so startup continues without
        // a lab session.
        Log::Warning(std::string("FirebaseTestLabBridge: Failed to read intent: ") + failure.what());
        return false;
    }
}

void FirebaseTestLabBridge::Initialize() {
    BridgeState& state = State();
    // Drops the log listener and token source of any earlier initialisation, so it must come
    // before StartLabLog installs a new one.
    state = {};
    int scenario = -1;
    state.IsTestLabRun = DetectTestLoopIntent(scenario);
    // A lab run without a usable number falls back to scenario 1: both -1 and 0 become 1, while 4
    // stays 4. Outside a lab run the -1 passes through.
    state.ScenarioNumber = state.IsTestLabRun && scenario < 1 ? 1 : scenario;
    if (!state.IsTestLabRun) {
        TestLabPrefsStorage::CleanupStaleIfNeeded();
        return;
    }
    // Must come before TryApply, whose TESTLAB_COHORT line would otherwise be logged before the
    // listener can copy it.
    StartLabLog();
    TestLabCohortLoader::TryApply(state.ScenarioNumber);
    Warn("Firebase Test Lab game-loop detected. Enabling AutoRun + metrics recorder.");
    TestLabPrefsStorage::ApplyForSession();
    TestLabMetricsRecorder::EnsureCreated();
    state.CompletedRepeats = 0;
    Warn(FormatText("Firebase Test Lab config: menuTime={0:F0}s, gameplayTime={1:F0}s, repeats={2}",
                    MenuRecordingMs / MsPerSecond, GameplaySeconds, Repeats));
    state.Cts.emplace();
    EventBus::GameModeLoaded.Subscribe(&FirebaseTestLabBridge::OnGameModeLoaded);
}

void FirebaseTestLabBridge::OnGameModeLoaded(const Handle<IGameModeController>&) {
    // Reacts to one load only; a later game mode load during the session would otherwise start a
    // second, overlapping session.
    EventBus::GameModeLoaded.Unsubscribe(&FirebaseTestLabBridge::OnGameModeLoaded);
    if (!State().Cts) {
        return;
    }
    Warn(FormatText("Firebase Test Lab: home screen ready. Recording menu FPS for {0:F0}s before starting AutoRun.",
                    MenuRecordingMs / MsPerSecond));
    RunSession(State().Cts->Token()).Forget();
}

// A repeat takes 20 s of menu, up to 50 s of match and 0.5 s to settle, with 3 s between repeats.
// Three repeats and the closing 2 s come to about 219.5 s at most, not counting poll overrun.
Task<> FirebaseTestLabBridge::RunSession(CancellationToken token) {
    while (State().CompletedRepeats < Repeats) {
        const int current = State().CompletedRepeats + 1;
        Warn(FormatText("Firebase Test Lab: starting repeat {0}/{1}.", current, Repeats));
        TestLabMetricsRecorder::StartMenuRecording();
        co_await WaitMs(MenuRecordingMs, token);
        TestLabMetricsRecorder::StopMenuRecording();
        Warn(FormatText("Firebase Test Lab: menu warmup complete. Auto-triggering Play (repeat {0}).", current));

        if (!TriggerPlay()) {
            // Leaving the loop here still runs the closing steps below, so the preferences are
            // restored and the application quits.
            TestLabMetricsRecorder::FlushActiveRecording();
            break;
        }
        const bool endedNaturally = co_await WaitForMatchEndAsync(token);
        Warn(endedNaturally
                 ? std::string("Firebase Test Lab: player died. Force-terminating to bypass post-game flow.")
                 : FormatText("Firebase Test Lab: gameplay timer ({0:F0}s) expired. Force-terminating session.",
                              GameplaySeconds));
        // Asked for after either outcome. The settling wait comes before the flush, so what is
        // recorded while the match winds down is still included.
        if (const Handle<AutoRunController> autoRun = ServiceController::TryGet<AutoRunController>()) {
            autoRun->OnFinishAutoRunRequested();
        }
        co_await WaitMs(SettleMs, token);
        TestLabMetricsRecorder::FlushActiveRecording();

        const int completed = ++State().CompletedRepeats;
        Warn(FormatText("Firebase Test Lab: repeat {0}/{1} complete.", current, Repeats));
        // Skips the pause between repeats after the last one.
        if (completed >= Repeats) {
            break;
        }
        Warn("Firebase Test Lab: waiting for menu before next repeat...");
        co_await WaitMs(BetweenRepeatsMs, token);
    }

    Warn(FormatText("Firebase Test Lab: all {0} repeat(s) finished. Terminating activity.", Repeats));
    TestLabMetricsRecorder::FlushActiveRecording();
    co_await WaitMs(BeforeFinishMs, token);
    // Undoes ApplyForSession and has to happen before FinishActivity asks the application to quit.
    TestLabPrefsStorage::Restore();
    if (std::optional<CancellationSource>& cts = State().Cts) {
        // Every wait of the session uses this source's token, so it is cancelled after the last of
        // them.
        cts->Cancel();
        cts.reset();
    }
    FinishActivity();
}

void FirebaseTestLabBridge::FinishActivity() {
    Application::Quit();
}

} // namespace Corvel
