/*
 * Runs a frame counter for each measurement and, when it ends, raises an event with the frame
 * metrics and a snapshot of the device. One manager keeps any number of counters by key, the other
 * a single counter for the current scene; both start and finish through the same two helpers.
 */
#include "sdk/tracking/performance/PerformanceTrackingManager.h"

#include "engine/platform/DeviceInfo.h"
#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "sdk/tracking/AppAnalyticsInfo.h"

#include <string_view>
#include <utility>

namespace Corvel::Sdk {
namespace {

constexpr std::string_view Tag = "CustomPerformanceTrackingManager";
constexpr float BytesPerMegabyte = 1 << 20;

FixedPointMetrics TakeDeviceSnapshot() {
    FixedPointMetrics metrics{
        .BatteryLevel = DeviceInfo::BatteryLevel(),
        .MemoryUsage = DeviceInfo::HeapBytes(),
        .SystemMemoryUsage = DeviceInfo::ResidentBytes(),
    };
    // The shares are fractions of the installed memory: 512 MB of 8192 MB give 0.0625. They keep
    // their defaults when the size is reported as zero.
    if (const float installed = static_cast<float>(DeviceInfo::SystemMemoryMegabytes()) * BytesPerMegabyte;
        installed > 0.f) {
        metrics.MemoryUsagePercent = static_cast<float>(metrics.MemoryUsage) / installed;
        metrics.SystemMemoryUsagePercent = static_cast<float>(metrics.SystemMemoryUsage) / installed;
    }
    return metrics;
}

Ref<FrameCounter> StartCounter() {
    auto counter = MakeRef<FrameCounter>();
    counter->Start();
    return counter;
}

// Battery and memory are read at this moment, not averaged over the measurement.
void StopAndReport(FrameCounter& counter, PerformanceTrackingMeasurementType type, const std::string& context) {
    counter.Stop();
    AnalyticsManager::Events().OnTrackPerformanceMetricsEvent.Raise(
        {type, context, counter.GetContinuousMetricsSnapshot(), TakeDeviceSnapshot()});
}

} // namespace

void CustomPerformanceTrackingManager::StartTracking(const std::string& key) {
    // A second start leaves the running measurement as it is.
    if (_activeFrameCounters.contains(key)) {
        QuorvinLog::LogWarning(Module::ANALYTICS, Tag, "Custom performance key '" + key + "' already being tracked.");
        return;
    }
    _activeFrameCounters.emplace(key, StartCounter());
}

void CustomPerformanceTrackingManager::StopTracking(const std::string& key) {
    // Taken out of the map before the report, so a listener may start the same key again. The
    // extracted node keeps the counter alive until the end of the method.
    const auto tracked = _activeFrameCounters.extract(key);
    if (!tracked) {
        QuorvinLog::LogWarning(Module::ANALYTICS, Tag, "Tried to close untracked key: " + key);
        return;
    }
    StopAndReport(*tracked.mapped(), PerformanceTrackingMeasurementType::Custom, key);
}

void SceneBasedPerformanceTrackingManager::StartSceneTracking(std::string sceneName) {
    // Must come before the new name is stored, or the old scene's metrics would be reported under
    // it.
    StopSceneTracking();
    _currentSceneName = std::move(sceneName);
    _frameCounter = StartCounter();
}

void SceneBasedPerformanceTrackingManager::StopSceneTracking() {
    // Emptying the member first makes a repeated stop, or one without a start, do nothing.
    if (const auto counter = std::exchange(_frameCounter, nullptr)) {
        StopAndReport(*counter, PerformanceTrackingMeasurementType::SceneBased, _currentSceneName);
    }
}

} // namespace Corvel::Sdk
