/*
 * Runs scripted performance matches: it waits for the match, builds an arena, spawns bots and
 * collectibles, records measurements and puts everything back. StartAutoRunProcess launches the
 * coroutine RunProcess, which stays pending while _isActive holds; finishing, resetting and
 * disposing all go through StopRun and CleanUpRun. Recording belongs either to the single run or,
 * once BeginPerfContext has been called, to a session, and _sessionOwnsContexts decides which of
 * them begins and ends it. A session calls BeginPerfSession, then BeginPerfContext for each part,
 * then EndPerfSessionAsync.
 */
#include "qa/autorun/AutoRunController.h"

#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "engine/async/Waits.h"
#include "engine/data/FormatText.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Template.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/gating/PathfindingActivity.h"
#include "gameplay/vfx/zones/ZoneDestructionVfxController.h"
#include "qa/autorun/AutoRunDefinitionData.h"
#include "qa/autorun/AutoRunFpsHandler.h"
#include "qa/autorun/AutoRunWorldBuilder.h"
#include "qa/autorun/AutoRunnerScreenView.h"
#include "qa/autorun/actors/AutoRunBotSpawner.h"
#include "qa/autorun/actors/AutoRunCollectibleSpawner.h"
#include "qa/autorun/actors/AutoRunPlayerHandler.h"
#include "qa/autorun/audit/AutoRunPerfRecorder.h"
#include "qa/autorun/audit/AutoRunSessionAudit.h"
#include "qa/autorun/sessions/AutoRunSessionIntent.h"
#include "qa/autorun/sessions/AutoRunSessionManager.h"
#include "qa/autorun/sessions/AutoRunSessionTemplate.h"
#include "utils/ScopeExit.h"

namespace Corvel {

namespace {

constexpr float DefaultPlayGroundRadius = 150.f;
constexpr float MinimapBakeRetrySeconds = 2.f;

std::string StorageKey(std::string_view name) {
    // The saved switches are found by this prefix, so changing it would lose them.
    return "Corvel.Performance." + std::string(name);
}

void Warn(std::string_view message) {
    VandorLogger::LogWarning(message, LogCategory::AutoRun);
}

} // namespace

Event<> AutoRunController::CoreDebuggerSnapshotSuppressed;
Event<> AutoRunController::CoreDebuggerSnapshotSuppressionCancelled;
Event<AutoRunPerfReport> AutoRunController::CoreDebuggerReportReady;

AutoRunController::Switches AutoRunController::Switches::Load() {
    const int duration = VandorStorage::GetInt(StorageKey("AutoRunMaxDuration"));
    // A stored duration below 1 counts as not set and gives the default.
    return {
        .AutoRunOnGameStart = VandorStorage::GetBool(StorageKey("AutoRunActive")),
        .AutoRunCanvasEnabled = VandorStorage::GetBool(StorageKey("AutoRunCanvas"), true),
        .ForceFpsOnAutoRun = VandorStorage::GetBool(StorageKey("AutoRunForceFps"), true),
        .PerfAuditActive = VandorStorage::GetBool(StorageKey("PerfAuditActive")),
        .PerfAuditOnReset = VandorStorage::GetBool(StorageKey("PerfAuditOnReset")),
        .IsolateIoCost = VandorStorage::GetBool(StorageKey("AutoRunIsolateIoCost")),
        .MaxDurationSeconds = duration < 1 ? DefaultMaxDurationSeconds : duration,
    };
}

Ref<AutoRunController> AutoRunController::Build(Node& parent) {
    Draft root(parent, "AutoRun");
    auto& controller = root->Add<AutoRunController>();
    // Set before the root wakes, because OnServiceInitialize subscribes to its buttons without a
    // check.
    controller._screenView = AutoRunnerScreenView::Build(root);
    return root.Wake(controller);
}

AutoRunController::AutoRunController()
    : _definitions(std::make_unique<AutoRunDefinitionsDataContainer>(AutoRunDefinitionsDataContainer::Shipped())),
      _sessionContainer(
          std::make_unique<AutoRunSessionTemplatesContainer>(AutoRunSessionTemplatesContainer::Shipped())),
      _botSpawner(MakeRef<AutoRunBotSpawner>()),
      _recorder(std::make_unique<AutoRunPerfRecorder>(AutoRunPerfRecorder::DebuggerSignals{
          .SnapshotSuppressed = [] { CoreDebuggerSnapshotSuppressed.Raise(); },
          .SuppressionCancelled = [] { CoreDebuggerSnapshotSuppressionCancelled.Raise(); },
          .ReportReady = [](const AutoRunPerfReport& report) { CoreDebuggerReportReady.Raise(report); },
      })),
      _fpsHandler(std::make_unique<AutoRunFpsHandler>()) {}

// Defined here, where the types that the unique pointers own are complete.
AutoRunController::~AutoRunController() = default;

void AutoRunController::OnServiceInitialize() {
    // Also resets the flag in PathfindingActivity, which lives outside this object.
    SetRunActive(false);
    Settings = Switches::Load();
    const auto saved = _definitions->Find(VandorStorage::GetString(StorageKey("AutoRunSelectedFolder")),
                                          VandorStorage::GetInt(StorageKey("AutoRunSelectedIndex"), -1));
    // Falls back to the first definition when the saved choice is not found. The run works on a
    // copy of it.
    if (const auto chosen = saved ? saved : _definitions->Find({}, 0)) {
        _activeData = std::make_shared<AutoRunDefinitionData>(*chosen);
    }
    _screenView->ReturnPressed.Subscribe(this, &AutoRunController::OnFinishAutoRunRequested);
    _screenView->ResetPressed.Subscribe(this, &AutoRunController::ResetAutoRunProcess);
    TryStartAutoRunSession();
}

const std::vector<AutoRunSessionAddress>& AutoRunController::SessionFolders() const {
    static const std::vector<AutoRunSessionAddress> none;
    return _sessionContainer ? _sessionContainer->Folders : none;
}

void AutoRunController::TryStartAutoRunSession() {
    if (!AutoRunSessionIntent::IsPending()) {
        return;
    }
    _sessionManager = MakeRef<AutoRunSessionManager>(this);
    _sessionManager->Begin(LifetimeToken());
}

void AutoRunController::OnDispose() {
    _recorder->CloseIoCostIsolation();
    // Taken out of the field before it is disposed, so nothing called meanwhile can reach it
    // through the controller.
    if (const Ref<AutoRunSessionManager> manager = std::exchange(_sessionManager, nullptr)) {
        manager->Dispose();
    }
    // Clears the flag too, so the termination below treats the run as its own; the session's
    // recording has been aborted by then.
    if (std::exchange(_sessionOwnsContexts, false)) {
        AbandonRecording();
    }
    if (!ServiceController::IsApplicationQuitting()) {
        TerminateAutoRunProcess(/*expectsCoreDebuggerSnapshot=*/true);
    }
}

float AutoRunController::PlayGroundRadius() const {
    // A radius of 0 or less counts as not set and gives 150.
    return _activeData && _activeData->ArenaRadius > 0.f ? _activeData->ArenaRadius : DefaultPlayGroundRadius;
}

Vector2 AutoRunController::PlayerSpawnPosition() const {
    return _activeData ? _activeData->PlayerDef.SpawnPosition : Vector2{};
}

bool AutoRunController::TryApplyAutoRunFps() {
    const bool isForced = _isActive && Settings.ForceFpsOnAutoRun;
    if (isForced) {
        _fpsHandler->Apply();
    }
    return isForced;
}

// A run

void AutoRunController::StartAutoRunProcess() {
    if (!_activeData) {
        Warn("Cannot start: no active data assigned.");
    } else if (_process.IsPending()) {
        Warn("Cannot start: process already running.");
    } else {
        // Goes up before the process starts, since RunProcess ends as soon as it finds the flag
        // down.
        SetRunActive(true);
        TryApplyAutoRunFps();
        // The token is tied to this object's lifetime, and StopRun cancels it earlier.
        _process = RunProcess(_activeData, InitMainTokenSource(LifetimeToken()));
        _process.OnCompleted(WhileAlive(this, [this] {
            if (const std::exception_ptr failure = _process.Failure()) {
                VandorLogger::LogException(failure, LogCategory::AutoRun);
            }
        }));
    }
}

// The data comes as a shared pointer by value, so the coroutine keeps its definition alive even if
// _activeData changes during the run.
Task<> AutoRunController::RunProcess(std::shared_ptr<const AutoRunDefinitionData> data, CancellationToken token) {
    // Read once, so that flipping the switch during the preparation cannot split the steps that
    // depend on it.
    const bool isolateIo = Settings.IsolateIoCost;
    co_await Prepare(data, isolateIo, token);

    const int seconds = Settings.MaxDurationSeconds;
    // A session begins its own contexts; beginning another here would cut into its recording.
    if ((Settings.PerfAuditActive || isolateIo) && !_sessionOwnsContexts) {
        _recorder->BeginContext(data->AutoRunName, seconds, isolateIo, /*feedsDebuggerCore=*/true);
    }
    // Neither spawn is awaited: both go on beside the timer, so the duration includes the
    // spawning.
    _botSpawner->SpawnBots(data->Bots, token).Forget();
    AutoRunCollectibleSpawner::SpawnCollectibles(data->Spawnables, token).Forget();

    // With 0 seconds the run lasts until something else stops it.
    if (seconds > 0) {
        co_await Delay(static_cast<float>(seconds), token);
        OnFinishAutoRunRequested();
    }
    // Keeps the process pending for as long as the run is active, which is what makes
    // StartAutoRunProcess refuse a second one.
    co_await WaitUntil([this] { return !_isActive; }, token);
}

Task<> AutoRunController::Prepare(std::shared_ptr<const AutoRunDefinitionData> data, bool isolateIo,
                                  CancellationToken token) {
    int lease = isolateIo ? _recorder->AcquireIoCostIsolation() : AutoRunPerfRecorder::NoLease;
    // Runs however the coroutine ends, cancellation and exceptions included. It captures the lease
    // by reference and so releases the value held at that moment, not the first one.
    const ScopeExit release([&] { _recorder->ReleaseIoCostIsolation(lease); });

    co_await WaitUntil([this] { return HasMatchStarted(); }, token);
    if (isolateIo) {
        // A session may have begun its context during the wait.
        lease = _recorder->AcquireIoCostIsolation();
        // Loaded before RunProcess begins a context of its own, which keeps this loading out of
        // that measurement.
        co_await _botSpawner->PreloadSpawnAssets(data->Bots, token);
    }
    _screenView->Owner().SetActive(Settings.AutoRunCanvasEnabled);
    _screenView->SetAuditActive(Settings.PerfAuditActive);

    // The arena must stand before the minimap is refreshed from it.
    AutoRunWorldBuilder::BuildWorld(PlayGroundRadius());
    co_await RefreshMinimapWithFallback(token);

    // Reset after the waits, so the shown time leaves out the wait for the match and up to 2
    // seconds for a camera.
    _screenView->ResetTimer();
    _botSpawner->ResetBots();
    AutoRunPlayerHandler::SetupPlayerForAutoRun(data->PlayerDef);
    Warn(FormatText("Auto run '{0}': arena r={1}, collision={2}.", data->AutoRunName, PlayGroundRadius(),
                    AutoRunPerformanceSampler::CurrentCollisionArm()));
}

bool AutoRunController::HasMatchStarted() const {
    const auto& match = _gameplayController.TryGet();
    return match && match->IsStarted() && match->IsInGame() && match->MainPlayer();
}

Task<> AutoRunController::RefreshMinimapWithFallback(CancellationToken token) {
    if (AutoRunWorldBuilder::TryRefreshMinimap()) {
        co_return;
    }
    const double deadline = Time::SinceStartup() + MinimapBakeRetrySeconds;
    // Ends when a camera appears or the 2 seconds are over, and the refresh is tried once more
    // either way. A second failure costs the outline, not the run.
    co_await WaitUntil([deadline] { return Camera::Main() || Time::SinceStartup() >= deadline; }, token);
    if (!AutoRunWorldBuilder::TryRefreshMinimap()) {
        Warn("AutoRun country outline bake skipped: no camera.");
    }
}

void AutoRunController::TerminateAutoRunProcess(bool expectsCoreDebuggerSnapshot) {
    // Makes a second call harmless, for instance a dispose after the run has finished.
    if (!_isActive) {
        return;
    }
    if (!_sessionOwnsContexts) {
        // The audit is emitted while the run still stands, before the stop and the clean-up change
        // the scene.
        EmitPerfAudit(expectsCoreDebuggerSnapshot);
    }
    _recorder->CloseIoCostIsolation();
    StopRun();
    _fpsHandler->Restore();
    if (!ServiceController::IsApplicationQuitting()) {
        AutoRunWorldBuilder::RestoreWorld();
    }
    CleanUpRun();
}

// Restarts the run in place. Unlike a termination, it leaves the arena and the forced frame rate
// alone, because the next run sets both again.
void AutoRunController::ResetAutoRunProcess() {
    if (!_isActive) {
        return;
    }
    _recorder->MarkCoreDebuggerSnapshotNotExpected();
    if (!_sessionOwnsContexts) {
        Settings.PerfAuditOnReset ? EmitPerfAudit(/*expectsCoreDebuggerSnapshot=*/false) : AbandonRecording();
    }
    // Isolation is carried over into the next run if the switch is still on, and closed otherwise.
    Settings.IsolateIoCost ? _recorder->RetainIoCostIsolation() : _recorder->CloseIoCostIsolation();
    StopRun();
    CleanUpRun();
    // The cancelled process only notices in the next frame, and must not stand in the way of the new one.
    _process = {};
    // With nothing to start, the frame rate is restored here, since no later termination would get
    // past its check for an active run.
    _activeData && !IsDisposed() ? StartAutoRunProcess() : _fpsHandler->Restore();
}

void AutoRunController::OnFinishAutoRunRequested() {
    _recorder->MarkCoreDebuggerSnapshotNotExpected();
    TerminateAutoRunProcess(/*expectsCoreDebuggerSnapshot=*/false);
    // The match is told even if no run was active.
    if (const auto& match = _gameplayController.TryGet()) {
        match->TerminateAutoRun();
    }
}

void AutoRunController::SetRunActive(bool isActive) {
    _isActive = isActive;
    PathfindingActivity::SetAutoRunActive(isActive);
}

void AutoRunController::StopRun() {
    // Lowered before the cancellation, so code woken by it already sees the run as over.
    SetRunActive(false);
    ClearMainTokenSource();
    if (_screenView) {
        _screenView->Owner().SetActive(false);
    }
}

void AutoRunController::CleanUpRun() {
    AutoRunCollectibleSpawner::Cleanup();
    _botSpawner->ResetBots();
    AutoRunPlayerHandler::RestoreMainPlayer();
    // Comes after ResetBots, so the bots are gone before the assets preloaded for them are let go.
    _botSpawner->ReleasePreloadedAssets();
    if (const auto dissolves = ServiceController::TryGet<ZoneDestructionVfxController>()) {
        dissolves->StopAllDissolves();
    }
}

// The audit

void AutoRunController::OnLateUpdate() {
    _recorder->Sampler().Tick();
}

void AutoRunController::OnApplicationPause(bool paused) {
    if (!paused) {
        _recorder->Sampler().NotifyApplicationResumed();
    }
}

bool AutoRunController::PerfContextActive() const {
    return _recorder->Sampler().IsRunning();
}

void AutoRunController::AbandonRecording() {
    // Lifts the suppression as well: aborting yields no report for which the debugger should hold
    // back its snapshot.
    _recorder->CancelCoreDebuggerSnapshotSuppressionIfNeeded();
    _recorder->Sampler().Abort();
}

void AutoRunController::EmitPerfAudit(bool expectsCoreDebuggerSnapshot) {
    Track(_recorder->TryEmitAudit(Settings.PerfAuditActive, expectsCoreDebuggerSnapshot));
}

void AutoRunController::EmitPerfReport(bool skipIfEmpty) {
    Track(_recorder->TryEmitReport(skipIfEmpty));
}

void AutoRunController::Track(std::optional<Task<>> finalization) {
    // Outside a session the finalization is not kept and runs on by itself; within one,
    // EndPerfSessionAsync has to wait for it.
    if (finalization && _isSessionAuditActive) {
        _pendingFinalizations.push_back(*finalization);
    }
}

void AutoRunController::BeginPerfSession() {
    AutoRunSessionAudit::Begin();
    // Leftovers of an earlier session must not hold up the end of this one.
    _pendingFinalizations.clear();
    _isSessionAuditActive = true;
}

void AutoRunController::BeginPerfContext(std::string contextName, int plannedDurationSeconds, bool feedsDebuggerCore) {
    _sessionOwnsContexts = true;
    // Closes the context before it. With contexts A and B, beginning A finds nothing to report,
    // beginning B reports A, and EndPerfSessionAsync reports B.
    EmitPerfReport(/*skipIfEmpty=*/true);
    _recorder->BeginContext(std::move(contextName), plannedDurationSeconds, Settings.IsolateIoCost, feedsDebuggerCore);
}

void AutoRunController::AddPopupNote(std::string popupType, bool autoClosed) {
    _recorder->Sampler().AddPopupNote(std::move(popupType), autoClosed);
}

Task<> AutoRunController::EndPerfSessionAsync() {
    // Must come before _isSessionAuditActive is cleared, or Track would drop the last report's
    // finalization and the flush would not wait for it.
    EmitPerfReport(/*skipIfEmpty=*/true);
    _sessionOwnsContexts = false;
    // A second call, or one without BeginPerfSession, ends here and flushes nothing.
    if (!std::exchange(_isSessionAuditActive, false)) {
        co_return;
    }
    try {
        // The flush waits for every report to be finalized. A failure is logged and the flush
        // still takes place, so the other results are not lost.
        co_await Wait::All(std::exchange(_pendingFinalizations, {}));
    } catch (const std::exception& failure) {
        VandorLogger::LogError(FormatText("Session audit flush failed: {0}", failure.what()), LogCategory::AutoRun);
    }
    AutoRunSessionAudit::Flush();
}

} // namespace Corvel
