#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Corvel::Backend {

enum class FeatureState { NotStarted, Anticipation, Running, Finished };

/// Seconds from the time of the answer.
struct TimingData {
    int StartDeltaSeconds = 0;
    int EndDeltaSeconds = 0;

    template <class Message>
    static TimingData FromWire(const Message& timing) {
        return {timing.start_delta_seconds(), timing.end_delta_seconds()};
    }
};

struct Requirement {
    std::string Type;
    std::string Value;
};

/// One run of a feature that the backend schedules. Its state is the backend's word.
struct FeatureInstance {
    std::string FeatureId;
    std::string InstanceId;
    FeatureState State = FeatureState::NotStarted;
    int AnticipationSeconds = 0;
    std::optional<Backend::TimingData> TimingData;
    std::string ConfigVersion;
    std::vector<Requirement> Requirements;
    std::string ContainerId;
    std::string ParentContainerId;
};

/// A feature without a schedule.
struct PermanentInstance {
    std::string FeatureId;
    std::string ContainerId;
    std::string ConfigVersion;
    std::vector<Requirement> Requirements;
};

struct FeatureInstanceListResult {
    std::vector<FeatureInstance> Instances;
    std::vector<PermanentInstance> PermanentInstances;
};

} // namespace Corvel::Backend
