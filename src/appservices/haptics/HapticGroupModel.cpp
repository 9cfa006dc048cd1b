/*
 * Plays one haptic group according to its type and tells how long it is felt. Execute limits the
 * rate, then gives a clip to the player, starts a coroutine for separate taps or a repeated
 * preset, or leaves the simple forms to the base model. The model holds such a coroutine in one
 * slot, so that StopPlayback can end it along with the player's output.
 */
#include "appservices/haptics/HapticGroupModel.h"

#include "engine/async/Waits.h"
#include "engine/runtime/Time.h"

#include <span>

namespace Corvel {

namespace {

/// How long a tap, or the last hit of a pattern, is given to ring out.
constexpr float TailSeconds = 0.1f;

// The hits are taken by value because the coroutine outlives the call. Times count from the start
// of the pattern, so hits at 0, 0.2 and 0.5 are played after waits of 0, 0.2 and 0.3 seconds.
Task<> PlayTaps(std::vector<CustomPatternHitModel> hits, bool skipsEmptyHits) {
    float previousTime = 0.f;
    for (const CustomPatternHitModel& hit : hits) {
        if (hit.Time > previousTime) {
            co_await Wait::Seconds(hit.Time - previousTime);
        }
        if (!skipsEmptyHits || hit.Amplitude != 0.f || hit.Frequency != 0.f) {
            HapticPlayer::PlayEmphasis({hit.Amplitude, hit.Frequency});
        }
        previousTime = hit.Time;
    }
}

// Runs until it is stopped from outside. With no interval it still waits a frame, as a loop
// without a wait would never give control back.
Task<> RepeatPreset(HapticPreset preset, float interval) {
    while (true) {
        HapticPlayer::PlayPreset(preset);
        co_await (interval > 0.f ? Wait::Seconds(interval) : Wait::NextFrame());
    }
}

HapticClip GlideThrough(std::span<const CustomPatternHitModel> hits, bool loops) {
    HapticClip clip;
    const auto add = [&](float time, const CustomPatternHitModel& hit) {
        clip.amplitude.push_back({time, hit.Amplitude});
        clip.frequency.push_back({time, hit.Frequency});
    };
    for (const CustomPatternHitModel& hit : hits) {
        add(hit.Time, hit);
    }
    // A looping clip repeats its last hit 0.1 s later, so that the hit is held for a moment before
    // the start comes round again.
    if (loops) {
        add(hits.back().Time + TailSeconds, hits.back());
    }
    return clip;
}

// Amplitude stays at 0 between the hits, and each hit is an emphasis on its point, so they are
// felt as separate taps. A last hit at 0.5 s makes a clip of 0.6 s. The hits must not be empty.
HapticClip TapAt(std::span<const CustomPatternHitModel> hits) {
    HapticClip clip;
    for (const CustomPatternHitModel& hit : hits) {
        clip.amplitude.push_back({hit.Time, 0.f, Vibration{hit.Amplitude, hit.Frequency}});
    }
    const float end = hits.back().Time + TailSeconds;
    clip.amplitude.push_back({end, 0.f});
    clip.frequency = {{0.f, 1.f}, {end, 1.f}};
    return clip;
}

} // namespace

void HapticFallbackModel::Execute() const {
    if (HapticType == HapticTypes::Clip && Clip) {
        HapticPlayer::Play(*Clip, {.frequencyShift = FrequencyShift});
    } else if (HapticType == HapticTypes::Preset && Preset != HapticPreset::None) {
        HapticPlayer::PlayPreset(Preset);
    } else if (HapticType == HapticTypes::Emphasis) {
        HapticPlayer::PlayEmphasis({Amplitude, Frequency});
    } else if (HapticType == HapticTypes::CustomPattern) {
        PlayTaps(CustomPatternHitModels, /*skipsEmptyHits=*/true).Forget();
    }
}

bool HapticGroupModel::IsLoopedContinuousEffect() const {
    const bool canLoop = HapticType == HapticTypes::Clip || HapticType == HapticTypes::CustomPattern;
    return HapticType == HapticTypes::Continuous || (canLoop && Loop);
}

// The controller keeps held vibrations off for this long after a one-shot. A pattern whose last
// hit is at 0.5 s lasts 0.6 s as taps or in a loop, and 0.5 s as a single glide, which matches the
// clips built above.
float HapticGroupModel::Duration() const {
    switch (HapticType) {
    case HapticTypes::Clip:
        return Clip && Clip->Duration() > 0.f ? Clip->Duration() : HapticPlayer::PresetDuration(FallbackPreset);
    case HapticTypes::Preset:
        return HapticPlayer::PresetDuration(Preset);
    case HapticTypes::Emphasis:
        return TailSeconds;
    case HapticTypes::CustomPattern:
        if (CustomPatternHitModels.empty()) {
            return 0.f;
        }
        return CustomPatternHitModels.back().Time + (Loop || !CustomPatternAsContinuous ? TailSeconds : 0.f);
    default:
        return 0.f;
    }
}

void HapticGroupModel::Execute() {
    // With an interval of 0.5 s and a play at 2.0, a call at 2.25 is dropped and one at 2.5 goes
    // through. The first call always does.
    if (_lastExecutionTime && Time::Now() < *_lastExecutionTime + MinExecutionInterval) {
        return;
    }
    _lastExecutionTime = Time::Now();
    // Looped effects are left out altogether without advanced haptics, so a pattern's
    // FallbackModel is reached only by a glide that does not loop.
    if (IsLoopedContinuousEffect() && !HapticPlayer::HasAdvancedHaptics()) {
        return;
    }
    if (HapticType == HapticTypes::Clip && Clip) {
        HapticPlayer::Play(*Clip, {.loops = Loop, .frequencyShift = FrequencyShift, .fallback = FallbackPreset});
    } else if (HapticType == HapticTypes::Continuous) {
        RestartRoutine(RepeatPreset(FallbackPreset, FallbackInterval));
    } else if (HapticType == HapticTypes::CustomPattern) {
        ExecuteCustomPattern();
    } else {
        HapticFallbackModel::Execute();
    }
}

void HapticGroupModel::StopPlayback() {
    HapticPlayer::Stop();
    RestartRoutine({});
}

// The result is cached under the two flags alone, so the hits must not change once it has been
// built. An empty pattern is cached too, as no data.
const std::optional<std::string>& HapticGroupModel::GetOrBuildContinuousCustomPatternJson() {
    if (_baked && _baked->isContinuous == CustomPatternAsContinuous && _baked->loops == Loop) {
        return _baked->json;
    }
    _baked = {CustomPatternAsContinuous, Loop};
    if (const auto& hits = CustomPatternHitModels; !hits.empty()) {
        _baked->json = (CustomPatternAsContinuous ? GlideThrough(hits, Loop) : TapAt(hits)).ToJson();
    }
    return _baked->json;
}

void HapticGroupModel::ExecuteCustomPattern() {
    if (!Loop && !CustomPatternAsContinuous) {
        RestartRoutine(PlayTaps(CustomPatternHitModels, /*skipsEmptyHits=*/false));
    } else if (!HapticPlayer::HasAdvancedHaptics()) {
        if (FallbackModel) {
            FallbackModel->Execute();
        }
    } else if (const auto& json = GetOrBuildContinuousCustomPatternJson()) {
        HapticPlayer::Play(HapticClip::FromJson(*json).value(), {.loops = Loop});
    }
}

// An empty task just stops the running one.
void HapticGroupModel::RestartRoutine(Task<> routine) {
    std::exchange(_activeRoutine, std::move(routine)).Stop();
}

} // namespace Corvel
