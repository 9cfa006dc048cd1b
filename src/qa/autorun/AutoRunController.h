#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"

#include <memory>

namespace Corvel {

class AutoRunBotSpawner;
class AutoRunFpsHandler;
class AutoRunnerScreenView;
class AutoRunPerfRecorder;
class AutoRunSessionManager;
class GameplayController;
struct AutoRunDefinitionData;
struct AutoRunDefinitionsDataContainer;
struct AutoRunPerfReport;
struct AutoRunSessionAddress;
struct AutoRunSessionTemplatesContainer;

/// Plays a scripted match by itself, the same way each time, and can audit how the machine coped with it.
class AutoRunController final : public AsyncBehaviour, public IService {
public:
    static constexpr float AutoRunBotMovementSpeed = 10.f;
    static constexpr float AutoRunBotRotationSpeed = 4.f;
    static constexpr int DefaultMaxDurationSeconds = 60;

    /// Working copies of the stored switches.
    struct Switches {
        static Switches Load();

        bool AutoRunOnGameStart = false;
        bool AutoRunCanvasEnabled = true;
        bool ForceFpsOnAutoRun = true;
        bool PerfAuditActive = false;
        bool PerfAuditOnReset = false;
        /// Keeps loading out of the recorded figures.
        bool IsolateIoCost = false;
        int MaxDurationSeconds = DefaultMaxDurationSeconds;
    };

    // For the performance debugger, whose next measurement of a match an audit can take the place of.
    static Event<> CoreDebuggerSnapshotSuppressed;
    static Event<> CoreDebuggerSnapshotSuppressionCancelled;
    static Event<AutoRunPerfReport> CoreDebuggerReportReady;

    static Ref<AutoRunController> Build(Node& parent);

    AutoRunController();
    ~AutoRunController() override;

    Switches Settings;

    void OnServiceInitialize() override;

    bool AutoRunActive() const { return _isActive; }
    bool AutoRunOnGameStart() const { return Settings.AutoRunOnGameStart; }
    const AutoRunDefinitionsDataContainer& Definitions() const { return *_definitions; }
    /// Null when there is none.
    const AutoRunSessionTemplatesContainer* SessionContainer() const { return _sessionContainer.get(); }
    const std::vector<AutoRunSessionAddress>& SessionFolders() const;
    /// Null for none.
    const std::shared_ptr<const AutoRunDefinitionData>& ActiveData() const { return _activeData; }
    void SetActiveData(std::shared_ptr<const AutoRunDefinitionData> data) { _activeData = std::move(data); }
    float PlayGroundRadius() const;
    Vector2 PlayerSpawnPosition() const;

    void StartAutoRunProcess();
    void TerminateAutoRunProcess(bool expectsCoreDebuggerSnapshot);
    /// Starts the run over, in the same match.
    void ResetAutoRunProcess();
    /// Ends the run and its match.
    void OnFinishAutoRunRequested();
    /// False when the game's own frame rate should hold.
    bool TryApplyAutoRunFps();
    /// Begins the session that the last start-up asked for, once home has loaded.
    void TryStartAutoRunSession();

    // A session of several runs and screens names its own contexts, and gathers their reports.
    bool PerfContextActive() const;
    void BeginPerfSession();
    void BeginPerfContext(std::string contextName, int plannedDurationSeconds, bool feedsDebuggerCore);
    void EmitPerfReport(bool skipIfEmpty);
    void AddPopupNote(std::string popupType, bool autoClosed);
    Task<> EndPerfSessionAsync();

private:
    void OnLateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDispose() override;

    Task<> RunProcess(std::shared_ptr<const AutoRunDefinitionData> data, CancellationToken token);
    Task<> Prepare(std::shared_ptr<const AutoRunDefinitionData> data, bool isolateIo, CancellationToken token);
    Task<> RefreshMinimapWithFallback(CancellationToken token);
    bool HasMatchStarted() const;
    void SetRunActive(bool isActive);
    void StopRun();
    void CleanUpRun();
    void AbandonRecording();
    void EmitPerfAudit(bool expectsCoreDebuggerSnapshot);
    void Track(std::optional<Task<>> finalization);

    CachedService<GameplayController> _gameplayController;
    Handle<AutoRunnerScreenView> _screenView;
    std::unique_ptr<AutoRunDefinitionsDataContainer> _definitions;
    std::unique_ptr<AutoRunSessionTemplatesContainer> _sessionContainer;
    Ref<AutoRunSessionManager> _sessionManager;
    std::shared_ptr<const AutoRunDefinitionData> _activeData;
    Ref<AutoRunBotSpawner> _botSpawner;
    std::unique_ptr<AutoRunPerfRecorder> _recorder;
    std::unique_ptr<AutoRunFpsHandler> _fpsHandler;
    Task<> _process;
    std::vector<Task<>> _pendingFinalizations;
    bool _isActive = false;
    bool _sessionOwnsContexts = false;
    bool _isSessionAuditActive = false;
};

} // namespace Corvel
