/*
 * Keeps one optional recording and fills its report with samples, one list per channel. Begin
 * opens it, Tick adds to it each frame, and End moves the report out after adding the closing
 * device readings and build details. Per-frame costs come from the timing scopes, while memory and
 * heat are polled about once a second. Frame timing is switched on by Begin and off by Abort,
 * which End also goes through, so the two stay paired.
 */
#include "qa/autorun/audit/AutoRunPerformanceSampler.h"

#include "core/services/ServiceController.h"
#include "engine/data/DateTime.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Timings.h"
#include "features/FeatureManager.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "qa/performance/DeviceThermalProbe.h"
#include "qa/performance/FrameTimingToggle.h"
#include "qa/performance/LoadingTimeHistory.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "utils/BuildInfo.h"

namespace Corvel {

namespace {

constexpr int DefaultFrameChannelCapacity = 8192;
constexpr int DefaultProbeChannelCapacity = 128;
/// 120 frames a second, and a quarter more.
constexpr int PreSizedFramesInASecond = 150;
constexpr float PollIntervalSeconds = 1.f;
constexpr double BytesPerMb = 1024.0 * 1024.0;
constexpr double MsPerSecond = 1000.0;

bool IsCustomCollisionReady() {
    const CustomCollisionController* collision = CustomCollisionController::GetInstance();
    return collision && collision->IsReady();
}

std::string ResolveCollisionArm(bool customCollisionSeen) {
    if (customCollisionSeen) {
        return "custom";
    }
    return FeatureManager::Configuration().CustomCollision.IsEnabled() ? "custom_inactive" : "engine";
}

std::string ResolveAdsMode() {
    const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>();
    return ads && ads->IsSimulateAdsEnabled() ? "simulate" : "live";
}

// Channels up to Physics2DMs get per-frame room, the rest room for one sample a second. A 60
// second plan reserves 60 * 150 = 9000 frame slots; a 30 second plan would need 4500 and gets the
// 8192 minimum. The order of the PerfChannel values therefore decides the size. The sums are done
// in 64 bits so that a very long plan cannot overflow an int, and a zero or negative plan falls
// back to the minimums.
void Reserve(PerfChannels<std::vector<double>>& samples, int seconds) {
    for (std::size_t index = 0; index < samples.size(); ++index) {
        const auto channel = static_cast<PerfChannel>(index);
        samples[channel].reserve(
            channel <= PerfChannel::Physics2DMs
                ? std::max<std::int64_t>(DefaultFrameChannelCapacity, std::int64_t{seconds} * PreSizedFramesInASecond)
                : std::max<std::int64_t>(DefaultProbeChannelCapacity, std::int64_t{seconds} + 2));
    }
}

void Identify(AutoRunPerfReport& report) {
    report.FirstLoadingMs = LoadingTimeHistory::FirstMs();
    report.SecondLoadingMs = LoadingTimeHistory::SecondPlusAverageMs();
    report.DeviceModel = DeviceInfo::Model();
    report.OperatingSystem = DeviceInfo::OperatingSystem();
    report.EngineVersion = Application::Version;
    report.BuildGuid = std::to_string(BuildInfo::Number);
    report.AdsMode = ResolveAdsMode();
}

} // namespace

std::string AutoRunPerformanceSampler::CurrentCollisionArm() {
    return ResolveCollisionArm(IsCustomCollisionReady());
}

void AutoRunPerformanceSampler::Begin(std::string scenarioName, int plannedDurationSeconds) {
    // Comes first so that an earlier recording switches its frame timing off before Enable is
    // called again below.
    Abort();
    _recording =
        Recording{.StartTime = Time::UnscaledNow(), .LastSeenFrame = TimedScope::Last(TimedSection::Frame).Serial};
    AutoRunPerfReport& report = _recording->Report;
    Reserve(report.Samples, plannedDurationSeconds);
    report.ScenarioName = scenarioName.empty() ? "(unnamed)" : std::move(scenarioName);
    report.UtcTimestampIso = DateTime::UtcNow().ToString("yyyy-MM-dd'T'HH:mm:ss'Z'");

    const DeviceThermalSample device = DeviceThermalProbe::Sample();
    report.BatteryLevelStart = device.BatteryLevel;
    report.BatteryChargingStart = device.IsCharging;
    FrameTimingToggle::Enable();
}

void AutoRunPerformanceSampler::Tick() {
    if (!_recording || _recording->PausedAt) {
        return;
    }
    // Runs even when the frame's length is skipped below, since it has its own check against stale
    // frames, the serial.
    SampleFrameCost();
    // The exchange comes first in the test, so the skip is used up by this frame even if its delta
    // is zero.
    if (!std::exchange(_recording->SkipNextFrame, false) && Time::UnscaledDelta() > 0.f) {
        SampleFrameTime(Time::UnscaledDelta());
    }
    // Once seen, it stays seen: the report says "custom" even if the collision controller is gone
    // by the time End runs.
    _recording->CustomCollisionSeen |= IsCustomCollisionReady();
    if (Time::UnscaledNow() >= _recording->NextPollAt) {
        // Counted from now, not from the missed time, so a long stall leads to one poll and not a
        // burst. NextPollAt starts at zero, which makes the first Tick poll at once.
        _recording->NextPollAt = Time::UnscaledNow() + PollIntervalSeconds;
        PollDevice();
    }
}

// The game draws on the main thread and does not time the graphics card, so those two channels stay empty.
void AutoRunPerformanceSampler::SampleFrameCost() {
    const Timing frame = TimedScope::Last(TimedSection::Frame);
    // An unchanged serial means that no new frame has been timed since the last Tick, so the same
    // cost is not added twice. The test for zero also guards the division below: 20 ms gives 1000
    // / 20 = 50 frames a second.
    if (std::exchange(_recording->LastSeenFrame, frame.Serial) == frame.Serial || frame.Milliseconds <= 0.0) {
        return;
    }
    Add(PerfChannel::CpuMs, frame.Milliseconds);
    Add(PerfChannel::EffectiveFps, MsPerSecond / frame.Milliseconds);
    AddIfKnown(PerfChannel::PresentWaitMs, TimedScope::Last(TimedSection::PresentWait).Milliseconds);
}

void AutoRunPerformanceSampler::SampleFrameTime(float seconds) {
    // This channel holds the frame's length in seconds, not a rate.
    Add(PerfChannel::Fps, seconds);
    // The two counts are tested apart, so a frame slow enough for both limits raises both.
    _recording->Report.BadFrames += seconds > 1.f / AutoRunPerfReport::BadFrameFps ? 1 : 0;
    _recording->Report.TerribleFrames += seconds > 1.f / AutoRunPerfReport::TerribleFrameFps ? 1 : 0;
    Add(PerfChannel::Physics2DMs, TimedScope::Last(TimedSection::Physics2D).Milliseconds);
    if (IsCustomCollisionReady()) {
        Add(PerfChannel::CollisionTickMs, TimedScope::Last(TimedSection::CollisionTick).Milliseconds);
    }
}

void AutoRunPerformanceSampler::PollDevice() {
    Add(PerfChannel::ManagedMemMb, static_cast<double>(DeviceInfo::HeapBytes()) / BytesPerMb);
    AddIfKnown(PerfChannel::SystemMemMb, static_cast<double>(DeviceInfo::ResidentBytes()) / BytesPerMb);

    const DeviceThermalSample device = DeviceThermalProbe::Sample();
    // Zero is a valid state here and is kept; only a negative one is passed over. The two readings
    // below use NaN for the same purpose.
    if (device.ThermalState >= 0) {
        Add(PerfChannel::ThermalState, device.ThermalState);
    }
    if (!std::isnan(device.ThermalHeadroom)) {
        Add(PerfChannel::ThermalHeadroom, device.ThermalHeadroom);
    }
    if (!std::isnan(device.BatteryTemperatureCelsius)) {
        Add(PerfChannel::BatteryTempC, device.BatteryTemperatureCelsius);
    }
}

void AutoRunPerformanceSampler::AddIfKnown(PerfChannel channel, double value) {
    if (value > 0.0) {
        Add(channel, value);
    }
}

AutoRunPerfReport AutoRunPerformanceSampler::End() {
    // Closes an open pause first, so that its time is in ExcludedSeconds before the duration is
    // worked out.
    SetRecordingPaused(false);
    Recording recording = std::move(_recording.value());
    // Moving the value out leaves the optional filled, so Abort still finds a recording and
    // switches frame timing off.
    Abort();

    AutoRunPerfReport& report = recording.Report;
    // Started at 10, ended at 75 with 5 seconds paused: 60 seconds are reported.
    report.DurationSeconds = std::max(0.f, Time::UnscaledNow() - recording.StartTime - recording.ExcludedSeconds);
    const DeviceThermalSample device = DeviceThermalProbe::Sample();
    report.BatteryLevelEnd = device.BatteryLevel;
    report.BatteryChargingEnd = device.IsCharging;
    report.CollisionArm = ResolveCollisionArm(recording.CustomCollisionSeen);
    Identify(report);
    return std::move(report);
}

void AutoRunPerformanceSampler::Abort() {
    if (_recording) {
        _recording.reset();
        FrameTimingToggle::Disable();
    }
}

bool AutoRunPerformanceSampler::HasSamples() const {
    return _recording && !std::ranges::all_of(_recording->Report.Samples, &std::vector<double>::empty);
}

void AutoRunPerformanceSampler::SetRecordingPaused(bool paused) {
    // A repeated call with the same state changes nothing, so a second pause does not move the
    // start of the first.
    if (!_recording || paused == _recording->PausedAt.has_value()) {
        return;
    }
    if (paused) {
        _recording->PausedAt = Time::UnscaledNow();
        return;
    }
    // Paused at 30 and resumed at 42 adds 12 seconds. The two lines below then drop the frame
    // timed during the pause and the length of the next one.
    _recording->ExcludedSeconds += Time::UnscaledNow() - *std::exchange(_recording->PausedAt, std::nullopt);
    _recording->LastSeenFrame = TimedScope::Last(TimedSection::Frame).Serial;
    _recording->SkipNextFrame = true;
}

void AutoRunPerformanceSampler::NotifyApplicationResumed() {
    if (_recording) {
        // The next delta may span the time the application was away, and would count as one
        // terrible frame. ExcludedSeconds is left as it is.
        _recording->SkipNextFrame = true;
    }
}

void AutoRunPerformanceSampler::AddPopupNote(std::string popupType, bool autoClosed) {
    if (_recording) {
        _recording->Report.PopupNotes.push_back({std::move(popupType), autoClosed});
    }
}

} // namespace Corvel
