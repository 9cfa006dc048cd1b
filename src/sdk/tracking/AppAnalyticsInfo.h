#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Corvel::Sdk {

/// Milliseconds; `start` and `end` count from the Unix epoch.
struct LoadingTimeAnalyticsInfo {
    std::int64_t duration = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    /// The same for every step of one launch.
    std::int64_t sessionId = 0;
};

struct AttributionAnalyticsInfo {
    std::string AdId;
    std::string Network;
    std::string AdGroup;
    std::string Campaign;
    std::string Creative;
    std::string ClickLabel;
    std::string TrackerName;
    std::string TrackerToken;
    std::string CostType;
    std::optional<double> CostAmount;
    std::string CostCurrency;
};

/// The attribution service, and what it calls this device.
struct AttributionData {
    std::string Name;
    std::string UserId;
};

struct DravelAbTestAnalyticsInfo {
    std::string AbTestUuid;
    std::string AbTestCohortUuid;
    std::string AbTestVersionUuid;

    bool operator==(const DravelAbTestAnalyticsInfo&) const = default;
};

/// How the remote configuration's start-up went.
struct DravelInitAnalyticsInfo {
    int HttpResponseCode = 0;
    double DurationInMilliseconds = 0;
    bool HasTimeout = false;
    bool HasCache = false;
    bool FormatIssue = false;
    int Timeout = 0;
    std::int64_t PayloadSize = 0;
};

enum class PerformanceTrackingMeasurementType { IntervalBased, SceneBased, Custom };

/// The frames of one measurement.
struct ContinuousMetrics {
    float Duration = 0.f;
    float MinFps = 0.f;
    float MaxFps = 0.f;
    float AvgFps = 0.f;
    float VarFps = 0.f;
    int BadFrames = 0;
    int TerribleFrames = 0;
    int LowMemoryWarnings = 0;
};

/// The machine at the end of a measurement. Memory is in bytes, and its shares run from 0 to 1.
struct FixedPointMetrics {
    static constexpr int ThermalStateDisabled = -3;

    std::optional<float> BatteryLevel;
    /// The desktop's mixer is not asked.
    int VolumeLevel = 0;
    int ThermalState = ThermalStateDisabled;
    std::int64_t MemoryUsage = 0;
    float MemoryUsagePercent = 0.f;
    std::int64_t SystemMemoryUsage = 0;
    float SystemMemoryUsagePercent = 0.f;
};

struct PerformanceMetricsAnalyticsInfo {
    PerformanceTrackingMeasurementType MeasurementType = PerformanceTrackingMeasurementType::Custom;
    /// The key, or the scene's name.
    std::string MeasurementContext;
    ContinuousMetrics Frames;
    FixedPointMetrics Device;
};

} // namespace Corvel::Sdk
