#pragma once

#include "appservices/haptics/HapticGroups.h"
#include "engine/async/Task.h"
#include "engine/data/Fields.h"
#include "engine/haptics/HapticPlayer.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

enum class HapticTypes { Clip, Preset, Continuous, Emphasis, None, CustomPattern };

struct CustomPatternHitModel {
    /// Seconds from the start of the pattern; hits are listed in rising time.
    float Time = 0.f;
    float Amplitude = 0.f;
    float Frequency = 0.f;
    CORVEL_FIELDS(Time, Amplitude, Frequency)
};

/// A vibration in its simplest forms, which a device without advanced haptics plays in a pattern's place.
struct HapticFallbackModel {
    HapticTypes HapticType = HapticTypes::Clip;
    std::optional<HapticClip> Clip;
    float FrequencyShift = 0.f;
    HapticPreset Preset = HapticPreset::None;
    float Amplitude = 0.f;
    float Frequency = 0.f;
    std::vector<CustomPatternHitModel> CustomPatternHitModels;
    CORVEL_FIELDS(HapticType, Clip, FrequencyShift, Preset, Amplitude, Frequency, CustomPatternHitModels)

    void Execute() const;
};

/// How one haptic group is played.
class HapticGroupModel : public HapticFallbackModel {
public:
    HapticGroups Group = HapticGroups::None;
    /// In seconds of game time.
    float MinExecutionInterval = 0.f;
    /// Of the held groups, the highest plays.
    int Priority = 0;
    bool Loop = false;
    /// A continuous vibration is `FallbackPreset` repeated at this interval.
    float FallbackInterval = 0.f;
    HapticPreset FallbackPreset = HapticPreset::None;
    /// Glides from hit to hit, where they would be separate taps.
    bool CustomPatternAsContinuous = false;
    std::optional<HapticFallbackModel> FallbackModel;
    CORVEL_DERIVED_FIELDS(HapticFallbackModel, Group, MinExecutionInterval, Priority, Loop, FallbackInterval,
                          FallbackPreset, CustomPatternAsContinuous, FallbackModel)

    bool IsLoopedContinuousEffect() const;
    /// How long one execution is felt, in seconds.
    float Duration() const;

    void Execute();
    void StopPlayback();

    /// The custom pattern as clip data; nothing when it has no hits.
    const std::optional<std::string>& GetOrBuildContinuousCustomPatternJson();

private:
    struct BakedPattern {
        bool isContinuous = false;
        bool loops = false;
        std::optional<std::string> json;
    };

    void ExecuteCustomPattern();
    void RestartRoutine(Task<> routine);

    std::optional<float> _lastExecutionTime;
    Task<> _activeRoutine;
    std::optional<BakedPattern> _baked;
};

} // namespace Corvel
