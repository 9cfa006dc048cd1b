/*
 * Compares two ways of drawing trails by running a small state machine: Setup, a global warm-up,
 * two measured phases, Report. Starting a run reads the inputs and frees the frame rate; from then
 * on UpdateBenchmark turns real frame time into fixed ticks, and reaching the tick total moves the
 * run on. The stages share one spawner, one tick counter and one accumulator, so each stage sets
 * the counter back to 0. The frame rate found at the start is put back after the second phase, or
 * on destruction if the run is cut short.
 */
#include "qa/benchmarks/trails/TrailBenchmarkController.h"

#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/canvas/controls/Toggle.h"
#include "engine/data/FormatText.h"
#include "engine/data/Numbers.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "qa/benchmarks/trails/BenchmarkReportFormatter.h"

#include <charconv>

namespace Corvel {

namespace {

// Takes the text only if the whole of it is a number that fits T. Empty text, a leading space,
// "12a" or an overflow gives nullopt, and the caller can then keep its earlier value.
template <class T>
std::optional<T> Parse(const std::string& text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so without
    // the test on end "12a" would pass as 12.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// The spawner must exist before SwitchState, because entering Setup clears it.
void TrailBenchmarkController::OnWake() {
    _spawner = std::make_unique<BenchmarkTrailSpawner>(*_trails, _mainMaterial, _cutMaterial, _overlayMaterial);
    _metricsCollector = std::make_unique<FrameMetricsCollector>();
    _startButton->Clicked.Subscribe(this, &TrailBenchmarkController::Callback_StartBenchmark);
    _restartButton->Clicked.Subscribe(this, &TrailBenchmarkController::Callback_Restart);
    _trailCountInput->SetText(FormatText("{0}", _trailCount));
    _durationInput->SetText(FormatText("{0:F1}", _testDuration));
    SwitchState(State::Setup);
}

void TrailBenchmarkController::OnDestroy() {
    if (_metricsCollector) {
        _metricsCollector->Dispose();
    }
    // Closed in the middle of a run: the game gets its own frame rate back.
    if (_currentState != State::Setup && _currentState != State::Report) {
        Application::SetTargetFrameRate(_originalTargetFrameRate);
    }
}

// The warm-up and the phases set their state directly and hide both panels themselves. Entering
// Report leaves the last phase's trails standing; they go when Setup is entered again.
void TrailBenchmarkController::SwitchState(State state) {
    _currentState = state;
    _setupPanel->SetActive(state == State::Setup);
    _reportPanel->SetActive(state == State::Report);
    if (state == State::Setup) {
        _spawner->Clear();
    }
}

void TrailBenchmarkController::Callback_StartBenchmark() {
    if (const auto count = Parse<int>(_trailCountInput->Text())) {
        _trailCount = *count;
    }
    if (const auto duration = Parse<float>(_durationInput->Text())) {
        _testDuration = *duration;
    }
    const bool proceduralFirst = _proceduralFirstToggle && _proceduralFirstToggle->IsOn();
    // The two entries always differ, and FinishGlobalWarmup relies on that to tell its first pass
    // from its second.
    _phaseIsProcedural = {proceduralFirst, !proceduralFirst};
    _phaseIndex = 0;
    // The desktop has no vertical-sync switch of its own: the frame rate alone is freed.
    _originalTargetFrameRate = Application::TargetFrameRate();
    Application::SetTargetFrameRate(-1);
    StartGlobalWarmup();
}

void TrailBenchmarkController::Callback_Restart() {
    SwitchState(State::Setup);
}

void TrailBenchmarkController::StartGlobalWarmup() {
    _currentState = State::GlobalWarmup;
    _accumulator = 0.f;
    _totalTicks = WarmupTicks;
    _currentTick = 0;
    _setupPanel->SetActive(false);
    _reportPanel->SetActive(false);
    _spawner->Spawn(_trailCount, _phaseIsProcedural[0]);
}

// Ends either warm-up pass. After the first, the spawner still holds the first phase's kind, so
// the other kind is spawned for another 60 ticks. After the second the kinds differ and phase 0
// starts, with both kinds already drawn once.
void TrailBenchmarkController::FinishGlobalWarmup() {
    if (_spawner->IsProcedural() == _phaseIsProcedural[0]) {
        _currentTick = 0;
        _spawner->Spawn(_trailCount, _phaseIsProcedural[1]);
        return;
    }
    // Rounding matters: 5.1 as a float times 60 is just under 306, and a plain cast would give 305
    // ticks.
    _totalTicks = static_cast<int>(Math::Round(static_cast<double>(_testDuration) * 60.0));
    StartPhase(0);
}

void TrailBenchmarkController::StartPhase(int index) {
    _phaseIndex = index;
    _currentState = index == 0 ? State::RunningPhase1 : State::RunningPhase2;
    _currentTick = 0;
    _accumulator = 0.f;
    // Spawning comes before StartCollection, so the collection opens on trails that are already
    // set up.
    _spawner->Spawn(_trailCount, _phaseIsProcedural[index]);
    _metricsCollector->StartCollection(_phaseIsProcedural[index] ? "Procedural" : "Legacy", _totalTicks,
                                       PhaseWarmupSeconds);
}

void TrailBenchmarkController::OnUpdate() {
    UpdateBenchmark(Time::UnscaledDelta());
}

void TrailBenchmarkController::UpdateBenchmark(float unscaledDeltaSeconds) {
    if (_currentState != State::GlobalWarmup && _currentState != State::RunningPhase1 &&
        _currentState != State::RunningPhase2) {
        return;
    }
    _accumulator += unscaledDeltaSeconds;
    int ticksThisFrame = 0;
    // A 0.04 s frame runs two ticks and carries about 0.0067 s over. A 0.2 s frame owes twelve but
    // runs five, and the rest waits in the accumulator for later frames.
    while (_accumulator >= TickSeconds && ticksThisFrame < MaxTicksPerFrame && _currentTick < _totalTicks) {
        ++_currentTick;
        _spawner->Append(_currentTick);
        _accumulator -= TickSeconds;
        ++ticksThisFrame;
    }
    const bool isWarmup = _currentState == State::GlobalWarmup;
    if (!isWarmup) {
        // The collector gets the frame's whole length, whatever number of ticks ran in it.
        _metricsCollector->Update(unscaledDeltaSeconds);
    }
    if (_currentTick >= _totalTicks) {
        isWarmup ? FinishGlobalWarmup() : FinishPhase();
    }
}

// Results are filed by drawing kind, not by phase, so the report reads the same whichever kind ran
// first. The collection must be finished before StartPhase(1) opens the next one on the same
// collector.
void TrailBenchmarkController::FinishPhase() {
    (_phaseIsProcedural[_phaseIndex] ? _proceduralResult : _legacyResult) = _metricsCollector->FinishCollection();
    if (_phaseIndex == 0) {
        StartPhase(1);
        return;
    }
    Application::SetTargetFrameRate(_originalTargetFrameRate);
    ShowReport();
}

void TrailBenchmarkController::ShowReport() {
    const std::string report = BenchmarkReportFormatter::FormatReport(_legacyResult, _proceduralResult);
    // The report's columns line up only when every character takes the same width.
    _reportText->SetText("<mspace=0.55em>" + report + "</mspace>");
    SwitchState(State::Report);
}

} // namespace Corvel
