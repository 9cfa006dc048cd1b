#pragma once

#include "qa/autorun/audit/AutoRunPerfReport.h"

#include <cstdint>
#include <optional>

namespace Corvel {

/// Records what each frame cost, and once a second the machine's memory and heat, into a report.
class AutoRunPerformanceSampler {
public:
    /// Which collision code is at work: "custom", "custom_inactive" or "engine".
    static std::string CurrentCollisionArm();

    /// Drops a recording that is under way. With a planned duration, no frame within it allocates.
    void Begin(std::string scenarioName, int plannedDurationSeconds);
    /// Once in each frame.
    void Tick();
    /// It must be running.
    AutoRunPerfReport End();
    void Abort();

    bool IsRunning() const { return _recording.has_value(); }
    bool HasSamples() const;
    void SetRecordingPaused(bool paused);
    void NotifyApplicationResumed();
    void AddPopupNote(std::string popupType, bool autoClosed);

private:
    struct Recording {
        AutoRunPerfReport Report;
        float StartTime = 0.f;
        float ExcludedSeconds = 0.f;
        float NextPollAt = 0.f;
        std::optional<float> PausedAt;
        std::uint64_t LastSeenFrame = 0;
        bool SkipNextFrame = false;
        bool CustomCollisionSeen = false;
    };

    void SampleFrameCost();
    void SampleFrameTime(float seconds);
    void PollDevice();
    void Add(PerfChannel channel, double value) { _recording->Report.Samples[channel].push_back(value); }
    /// Passes over a zero, which is what the machine cannot measure.
    void AddIfKnown(PerfChannel channel, double value);

    std::optional<Recording> _recording;
};

} // namespace Corvel
