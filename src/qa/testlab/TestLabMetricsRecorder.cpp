/*
 * Drives measurement one phase at a time: static calls or the game's start and finish events open
 * and close a phase, and late updates feed the session frames while one is open. The state shared
 * by the process holds the handle to the current recorder and the phase counter, so the static
 * functions and the component's callbacks act on the same object. Closing a phase writes the
 * frames still waiting, then the summary if there were enough frames.
 */
#include "qa/testlab/TestLabMetricsRecorder.h"

#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/FormatText.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "qa/autorun/AutoRunController.h"
#include "qa/testlab/FirebaseTestLabBridge.h"
#include "qa/testlab/TestLabCohortLoader.h"
#include "qa/testlab/TestLabMetricsLogcatEmitter.h"

namespace Corvel {
namespace {

// The stop paths compare the session's context with these same names, so that the end of one kind
// of phase does not close the other.
constexpr std::string_view MenuContext = "menu";
constexpr std::string_view GameplayContext = "gameplay";
/// The game draws through OpenGL ES 3 on every machine.
constexpr std::string_view GraphicsApi = "OpenGLES3";

// Kept apart from the component, so that the segment number goes on counting when a recorder is
// destroyed and a new one is created.
struct RecorderState {
    Handle<TestLabMetricsRecorder> Instance;
    /// Counts phases over the whole process.
    int NextSessionSegmentIndex = 0;
};

RecorderState& State() {
    return Engine::UntilShutdown<RecorderState>();
}

void Warn(std::string_view message) {
    VandorLogger::LogWarning(message, LogCategory::AutoRun);
}

} // namespace

bool TestLabMetricsRecorder::IsActive() {
    return VandorStorage::GetBool(RecorderActiveKey);
}

void TestLabMetricsRecorder::SetActive(bool isActive) {
    VandorStorage::SetBool(RecorderActiveKey, isActive);
}

void TestLabMetricsRecorder::Create() {
    if (Exists()) {
        return;
    }
    Node& node = Node::Create("TestLabMetricsRecorder");
    Scenes::KeepAcrossScenes(node);
    State().Instance = node.Add<TestLabMetricsRecorder>();
}

// Clears the handle at once, so a Create that follows makes a new recorder. When the old one's
// OnDestroy runs, it compares the handle with itself first and so leaves a newer recorder's handle
// alone.
void TestLabMetricsRecorder::Destroy() {
    if (const Handle<TestLabMetricsRecorder> recorder = State().Instance) {
        Corvel::Destroy(recorder->Owner());
    }
    State().Instance = nullptr;
}

// The switch matters only for creation: turning it off does not remove a recorder that already
// exists.
void TestLabMetricsRecorder::EnsureCreated() {
    if (IsActive()) {
        Create();
    }
}

bool TestLabMetricsRecorder::Exists() {
    return static_cast<bool>(State().Instance);
}

Handle<TestLabMetricsRecorder> TestLabMetricsRecorder::Instance() {
    return State().Instance;
}

void TestLabMetricsRecorder::StartMenuRecording() {
    EnsureCreated();
    if (const Handle<TestLabMetricsRecorder> recorder = Instance()) {
        recorder->StartRecording(std::string(MenuContext));
    } else {
        Warn("TestLab StartMenuRecording: recorder not available.");
    }
}

void TestLabMetricsRecorder::StopMenuRecording() {
    const Handle<TestLabMetricsRecorder> recorder = Instance();
    if (recorder && recorder->_session.IsRecording() && recorder->_session.CurrentContext() == MenuContext) {
        recorder->StopRecordingAndReport();
    }
}

// Closes whatever phase is open, whichever its context, and does nothing when none is.
void TestLabMetricsRecorder::FlushActiveRecording() {
    const Handle<TestLabMetricsRecorder> recorder = Instance();
    if (recorder && recorder->_session.IsRecording()) {
        recorder->StopRecordingAndReport();
    }
}

void TestLabMetricsRecorder::OnWake() {
    // A second recorder removes its own node and leaves the handle with the first.
    if (State().Instance && State().Instance.Get() != this) {
        Corvel::Destroy(Owner());
        return;
    }
    State().Instance = this;
    _graphicsApi = GraphicsApi;
}

void TestLabMetricsRecorder::OnEnable() {
    EventBus::GameStartedAllModes.Subscribe(this, &TestLabMetricsRecorder::OnGameStarted);
    EventBus::GameFinishedAllModes.Subscribe(this, &TestLabMetricsRecorder::OnGameFinished);
}

void TestLabMetricsRecorder::OnDisable() {
    EventBus::GameStartedAllModes.Unsubscribe(this, &TestLabMetricsRecorder::OnGameStarted);
    EventBus::GameFinishedAllModes.Unsubscribe(this, &TestLabMetricsRecorder::OnGameFinished);
}

void TestLabMetricsRecorder::OnDestroy() {
    if (State().Instance.Get() == this) {
        State().Instance = nullptr;
    }
}

void TestLabMetricsRecorder::OnApplicationPause(bool paused) {
    if (!paused) {
        // The flag is consumed only while a phase is being recorded, so a resume between phases
        // drops the first frame of the next one.
        _skipNextFrame = true;
    }
}

void TestLabMetricsRecorder::OnLateUpdate() {
    if (!_session.IsRecording()) {
        return;
    }
    // The long frame around a pause says nothing about how the game runs.
    if (std::exchange(_skipNextFrame, false)) {
        return;
    }
    // The frame goes in before the stream is tried, so a batch written now includes it.
    _session.RecordFrame(Time::UnscaledDelta());
    _session.PollThermal(Time::SinceStartup());
    _session.TryEmitFrameStream(false);
}

void TestLabMetricsRecorder::StartRecording(std::string context) {
    // An open phase is reported before its buffers are reused. Going from the menu straight into a
    // match thus gives two complete phases, say segment 0 for the menu and segment 1 for gameplay.
    if (_session.IsRecording()) {
        StopRecordingAndReport();
    }
    const int segment = State().NextSessionSegmentIndex++;
    Warn(FormatText("TestLab metrics recording started (context={0}, segment={1}).", context, segment));
    _session.Start(std::move(context), segment);
}

void TestLabMetricsRecorder::StopRecordingAndReport() {
    const std::string context = _session.CurrentContext();
    const int segment = _session.SegmentIndex();
    const double now = Time::SinceStartup();
    const auto duration = static_cast<float>(now - _session.SessionStartTime());
    const int frames = _session.FrameCount();
    // Stop may add a last heat reading but leaves the buffers in place, so the final flush and the
    // summary below can still read them. The next Start is what clears them.
    _session.Stop();
    // Frames since the last periodic batch would otherwise never reach the log; this flush ignores
    // the interval.
    _session.TryEmitFrameStream(true);
    Warn(FormatText("TestLab metrics recording stopped (context={0}, segment={1}). {2} frames in {3:F1}s.", context,
                    segment, frames, duration));
    if (frames < LeastFramesForSummary) {
        Warn("TestLab: Too few frames for summary stats (frame stream still emitted).");
        return;
    }
    TestLabMetricsPhaseResult result = _session.ComputeResult(duration, _graphicsApi);
    // A pinned cohort takes precedence and supplies both number and label. A lab run without one
    // supplies the number only, and in other runs the result keeps 0 and an empty label.
    if (TestLabCohortLoader::IsPinned()) {
        result.ScenarioNumber = TestLabCohortLoader::ScenarioNumber();
        result.CohortLabel = TestLabCohortLoader::CohortLabel();
    } else if (FirebaseTestLabBridge::IsTestLabRun()) {
        result.ScenarioNumber = FirebaseTestLabBridge::ScenarioNumber();
    }
    TestLabMetricsLogcatEmitter::EmitSummary(result);
}

void TestLabMetricsRecorder::OnGameStarted(GameMode) {
    const Handle<AutoRunController> autoRun = _autoRunController.TryGet();
    if (!autoRun) {
        Warn("TestLab OnGameStarted: AutoRunController is null, skipping gameplay recording.");
        return;
    }
    // Matches played by hand are not measured; the phase opens only when automated play is set to
    // run at game start.
    if (!autoRun->AutoRunOnGameStart()) {
        Warn("TestLab OnGameStarted: AutoRunOnGameStart is false, skipping gameplay recording.");
        return;
    }
    EnsureCreated();
    if (const Handle<TestLabMetricsRecorder> recorder = Instance()) {
        recorder->StartRecording(std::string(GameplayContext));
    } else {
        Warn("TestLab OnGameStarted: recorder not available.");
    }
}

void TestLabMetricsRecorder::OnGameFinished(GameMode) {
    // A menu phase that is still open stays open here.
    if (_session.IsRecording() && _session.CurrentContext() == GameplayContext) {
        StopRecordingAndReport();
    }
}

} // namespace Corvel
