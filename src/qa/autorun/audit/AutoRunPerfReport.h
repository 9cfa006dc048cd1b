#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

namespace Corvel {

/// What is sampled. Those up to `Physics2DMs` come with every frame, and the rest once a second.
enum class PerfChannel {
    CpuMs,
    GpuMs,
    RenderThreadMs,
    PresentWaitMs,
    /// Sampled as the seconds of each frame.
    Fps,
    EffectiveFps,
    CollisionTickMs,
    Physics2DMs,
    ThermalState,
    ThermalHeadroom,
    BatteryTempC,
    /// What the allocator has handed out.
    ManagedMemMb,
    SystemMemMb,
    Count
};

template <class T>
struct PerfChannels : std::array<T, static_cast<std::size_t>(PerfChannel::Count)> {
    T& operator[](PerfChannel channel) { return this->at(static_cast<std::size_t>(channel)); }
    const T& operator[](PerfChannel channel) const { return this->at(static_cast<std::size_t>(channel)); }
};

/// The statistics of one channel; all zero without data.
struct AutoRunPerfStats {
    /// These sort the samples.
    static AutoRunPerfStats ComputeInPlace(std::span<double> samples);
    static AutoRunPerfStats ComputeFpsFromFrameTimesInPlace(std::span<double> frameTimesSec);
    static double Percentile(std::span<const double> sorted, double share);

    bool HasData() const { return Count > 0; }

    double Min = 0.0;
    double Max = 0.0;
    double Median = 0.0;
    double Mean = 0.0;
    double P95 = 0.0;
    int Count = 0;
};

struct PopupNoteEntry {
    std::string PopupType;
    bool AutoClosed = false;
};

/// How the machine coped with one audited stretch of play. It holds no object, so any thread may finish it.
struct AutoRunPerfReport {
    static constexpr int BadFrameFps = 20;
    static constexpr int TerribleFrameFps = 6;

    /// Once: fills `Stats` and `Notes`, and drops what they were made from.
    void ComputeStatsAndReleaseSamples();

    std::string ScenarioName;
    std::string UtcTimestampIso;
    /// Without the pauses of the recording.
    float DurationSeconds = 0.f;
    PerfChannels<AutoRunPerfStats> Stats{};
    /// From 0 to 1; negative when unknown.
    float BatteryLevelStart = -1.f;
    float BatteryLevelEnd = -1.f;
    bool BatteryChargingStart = false;
    bool BatteryChargingEnd = false;
    int BadFrames = 0;
    int TerribleFrames = 0;
    /// Negative when unknown.
    int FirstLoadingMs = -1;
    int SecondLoadingMs = -1;
    std::string Notes;
    std::string DeviceModel;
    std::string OperatingSystem;
    std::string EngineVersion;
    std::string BuildGuid;
    std::string AdsMode;
    std::string CollisionArm;
    bool IsolateIo = false;
    bool IsFinalized = false;
    std::vector<PopupNoteEntry> PopupNotes;
    PerfChannels<std::vector<double>> Samples{};
};

} // namespace Corvel
