/*
 * Collects the raw data of one phase and passes it on in two ways: batches of frames and heat
 * readings go to the log while the phase runs, and the full buffers go to the calculator at its
 * end. Start must come first, as it resets the buffers, counters and clocks that the other methods
 * measure against. After Stop the data stays readable until the next Start.
 */
#include "qa/testlab/TestLabMetricsSession.h"

#include "engine/runtime/Time.h"
#include "engine/runtime/Timings.h"
#include "qa/testlab/TestLabMetricsLogcatEmitter.h"
#include "qa/testlab/TestLabThermalProvider.h"

namespace Corvel {

// Memory is reserved once, and clearing the vectors in Start keeps it for later phases. At 60
// frames a second, 20000 frames last about 333 seconds; a longer phase makes the vectors grow.
TestLabMetricsSession::TestLabMetricsSession() {
    _frameTimes.reserve(InitialFrameCapacity);
    _cpuTimesMs.reserve(InitialFrameCapacity);
    _gpuTimesMs.reserve(InitialFrameCapacity);
    _thermalSamples.reserve(InitialThermalCapacity);
}

void TestLabMetricsSession::Start(std::string context, int segment) {
    _currentContext = std::move(context);
    _segmentIndex = segment;
    _emittedFrameCount = 0;
    _nextStreamPartIndex = 0;
    _frameTimes.clear();
    _cpuTimesMs.clear();
    _gpuTimesMs.clear();
    _thermalSamples.clear();
    const double now = Time::SinceStartup();
    _sessionStartTime = now;
    _lastThermalPoll = now;
    _lastFrameStreamTime = now;
    _recording = true;
    // Remembers the timing that was there before the phase, so that it is not counted as the first
    // frame's cost.
    _lastCpuSerial = TimedScope::Last(TimedSection::Frame).Serial;
    // Comes last because the reading uses the context and start time set above.
    AddThermalSample(now);
}

// Adds one entry to each of the three lists, so that the same index means the same frame in all of
// them.
void TestLabMetricsSession::RecordFrame(float deltaTime) {
    _frameTimes.push_back(deltaTime);
    // The main thread's whole frame, as the engine timed it; the graphics card's time is not measured here.
    const Timing frame = TimedScope::Last(TimedSection::Frame);
    // If the serial was 7 and is still 7, the frame gets 0, which the calculator leaves out; once
    // it is 8, the new milliseconds count.
    const bool isNew = std::exchange(_lastCpuSerial, frame.Serial) != frame.Serial;
    _cpuTimesMs.push_back(isNew ? static_cast<float>(frame.Milliseconds) : 0.f);
    _gpuTimesMs.push_back(0.f);
}

void TestLabMetricsSession::PollThermal(double now) {
    // The interval runs from the last reading, not on a fixed grid: after one at 10.0 s, a poll at
    // 11.02 s takes the next and moves the following one to 12.02 s or later.
    if (now - _lastThermalPoll >= ThermalPollInterval) {
        AddThermalSample(now);
    }
}

void TestLabMetricsSession::AddThermalSample(double now) {
    const auto elapsed = static_cast<float>(now - _sessionStartTime);
    _lastThermalPoll = now;
    TestLabMetricsThermalSample sample{.Time = elapsed};
    sample.BatteryTemp = TestLabThermalProvider::GetBatteryTemperature();
    sample.Headroom = TestLabThermalProvider::GetThermalHeadroom();
    sample.Status = TestLabThermalProvider::GetThermalStatus();
    _thermalSamples.push_back(sample);
    TestLabMetricsLogcatEmitter::EmitThermalSample(_currentContext, static_cast<int>(elapsed), sample.BatteryTemp,
                                                   sample.Headroom);
}

void TestLabMetricsSession::TryEmitFrameStream(bool finalFlush) {
    if (!_recording && !finalFlush) {
        return;
    }
    if (FrameCount() == _emittedFrameCount) {
        return;
    }
    if (!finalFlush) {
        const double now = Time::SinceStartup();
        if (now - _lastFrameStreamTime < FrameStreamIntervalSeconds) {
            return;
        }
        _lastFrameStreamTime = now;
    }
    // The range excludes its end. If 300 frames were written as part 0 and 620 are held now, part
    // 1 covers 300 to 619 and the next part starts at 620.
    TestLabMetricsLogcatEmitter::EmitFramePacingRange(_currentContext, _segmentIndex, _nextStreamPartIndex, _frameTimes,
                                                      _emittedFrameCount, FrameCount(), finalFlush);
    ++_nextStreamPartIndex;
    _emittedFrameCount = FrameCount();
}

void TestLabMetricsSession::Stop() {
    const double now = Time::SinceStartup();
    // Gives the phase a reading near its end when one is due; a repeated Stop adds none, since
    // recording is already off.
    if (_recording && now - _lastThermalPoll >= ThermalPollInterval) {
        AddThermalSample(now);
    }
    _recording = false;
}

TestLabMetricsPhaseResult TestLabMetricsSession::ComputeResult(float duration, std::string graphicsApi) const {
    return TestLabMetricsStatsCalculator::Compute(_currentContext, duration, _frameTimes, _cpuTimesMs, _gpuTimesMs,
                                                  _thermalSamples, std::move(graphicsApi));
}

} // namespace Corvel
