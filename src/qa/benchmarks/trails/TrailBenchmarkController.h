/*
 * Declares the component that drives the trail benchmark, with the state it carries from frame to
 * frame. Build fills the handles, OnWake creates the spawner and the collector, and the callbacks
 * and OnUpdate then move the state along. UpdateBenchmark takes the frame length as an argument,
 * so a run can also be stepped without the engine's clock.
 */
#pragma once

#include "engine/scene/Component.h"
#include "qa/benchmarks/trails/BenchmarkTrails.h"
#include "qa/benchmarks/trails/FrameMetricsCollector.h"

#include <array>
#include <memory>

namespace Corvel {

class BenchmarkStage;
class Button;
class Label;
class Material;
class TextInput;
class Toggle;

/// A test scene that grows the same trails along the same paths, first drawn one way and then the other, measures
/// the frames of each, and shows the two side by side.
class TrailBenchmarkController final : public Component {
public:
    // Ticks run only in the three middle states, and both panels are hidden during them.
    enum class State { Setup, GlobalWarmup, RunningPhase1, RunningPhase2, Report };

    static constexpr int DefaultTrailCount = 100;
    static constexpr float DefaultTestDuration = 5.f;
    // Length of one warm-up pass. There are two passes, one for each kind of trail, so 120 ticks
    // in all.
    static constexpr int WarmupTicks = 60;
    // Keeps one slow frame from setting off a long burst of catch-up work.
    static constexpr int MaxTicksPerFrame = 5;
    static constexpr float TickSeconds = 1.f / 60.f;
    static constexpr float PhaseWarmupSeconds = 0.25f;

    static Ref<TrailBenchmarkController> Build(Node& parent);

    State CurrentState() const { return _currentState; }
    int CurrentTick() const { return _currentTick; }
    int TotalTicks() const { return _totalTicks; }

    void Callback_StartBenchmark();
    void Callback_Restart();
    /// One frame of the run, of that real length.
    void UpdateBenchmark(float unscaledDeltaSeconds);

private:
    void OnWake() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void SwitchState(State state);
    void StartGlobalWarmup();
    void FinishGlobalWarmup();
    void StartPhase(int index);
    void FinishPhase();
    void ShowReport();

    Handle<BenchmarkStage> _stage;
    Handle<Node> _setupPanel;
    Handle<TextInput> _trailCountInput;
    Handle<TextInput> _durationInput;
    Handle<Toggle> _proceduralFirstToggle;
    Handle<Button> _startButton;
    Handle<Node> _reportPanel;
    Handle<Label> _reportText;
    Handle<Button> _restartButton;
    Handle<Node> _trails;
    Ref<Material> _mainMaterial;
    Ref<Material> _cutMaterial;
    Ref<Material> _overlayMaterial;

    State _currentState = State::Setup;
    std::unique_ptr<BenchmarkTrailSpawner> _spawner;
    std::unique_ptr<FrameMetricsCollector> _metricsCollector;
    int _trailCount = DefaultTrailCount;
    float _testDuration = DefaultTestDuration;
    int _totalTicks = 0;
    int _currentTick = 0;
    // Real time not yet turned into ticks, in seconds.
    float _accumulator = 0.f;
    BenchmarkResult _legacyResult;
    BenchmarkResult _proceduralResult;
    // Indexed by phase: true where that phase draws procedural trails.
    std::array<bool, 2> _phaseIsProcedural{};
    int _phaseIndex = 0;
    int _originalTargetFrameRate = 0;
};

} // namespace Corvel
