#pragma once

#include <string>
#include <vector>

namespace Corvel {

/// The counts of the groups of materials that share a label.
struct PrewarmEntrySummary {
    std::string Label;
    int LoadedCount = 0;
    int InvalidCount = 0;
    int FailedCount = 0;
};

/// What one run of the shader prewarmer did, and how long it took.
struct PrewarmingSummary {
    std::vector<PrewarmEntrySummary> Entries;
    int LoadingBatchCount = 0;
    int PrewarmingPassCount = 0;
    float LoadingSeconds = 0.f;
    float PrewarmingSeconds = 0.f;
    float RunElapsedSeconds = 0.f;

    /// Added when the label is first met.
    PrewarmEntrySummary& Group(const std::string& label);
    std::string Describe() const;
};

} // namespace Corvel
