/*
 * Plays a haptic clip update by update on the pad's motors. One shared playback holds the clip,
 * its options and the clock, and the public methods work on that state. A late update in unscaled
 * time samples the clip, scales and clamps the result and sends it to the motors. Presets and
 * single taps are built as short clips and go through the same Play, which puts the fallback
 * preset in a clip's place where advanced haptics are off.
 */
#include "engine/haptics/HapticPlayer.h"

#include "engine/async/Scheduler.h"
#include "engine/platform/window/Gamepads.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

/// The motors stop by themselves after this, should the game hang.
constexpr float RumbleSeconds = 0.1f;

struct HapticPlayback {
    HapticPlayback() {
        Scheduler::Poll(Phase::LateUpdate, [this] {
            Update(Time::UnscaledDelta());
            return false;
        });
    }

    void Update(float seconds);
    void Drive(Vibration vibration);

    std::optional<HapticClip> clip;
    HapticPlayer::Options options;
    float time = 0.f;
    bool isEnabled = true;
    bool isAdvanced = true;
    float outputLevel = 1.f;
    Vibration output;
};

HapticPlayback& Playback() {
    return Engine::UntilShutdown<HapticPlayback>();
}

/// Taps a tenth of a second apart.
HapticClip ClipOfTaps(std::initializer_list<Vibration> taps) {
    constexpr float Spacing = 0.1f;
    HapticClip clip;
    for (const Vibration tap : taps) {
        clip.amplitude.push_back({Spacing * static_cast<float>(clip.amplitude.size()), 0.f, tap});
    }
    // The closing point makes the clip last until the final tap has been felt: without it, a lone
    // tap would have a duration of 0 and Update would drop it unplayed. Three taps start at 0, 0.1
    // and 0.2 s and end at 0.26 s.
    clip.amplitude.push_back({clip.Duration() + HapticClip::EmphasisSeconds});
    return clip;
}

HapticClip ClipOf(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return ClipOfTaps({{0.3f, 1.f}});
    case HapticPreset::Success:
        return ClipOfTaps({{0.4f, 0.6f}, {0.9f, 0.8f}});
    case HapticPreset::Warning:
        return ClipOfTaps({{0.9f, 0.5f}, {0.5f, 0.4f}});
    case HapticPreset::Failure:
        return ClipOfTaps({{0.6f, 0.3f}, {0.9f, 0.3f}, {0.4f, 0.1f}});
    case HapticPreset::LightImpact:
        return ClipOfTaps({{0.3f, 0.7f}});
    case HapticPreset::MediumImpact:
        return ClipOfTaps({{0.6f, 0.5f}});
    case HapticPreset::HeavyImpact:
        return ClipOfTaps({{1.f, 0.2f}});
    case HapticPreset::RigidImpact:
        return ClipOfTaps({{0.9f, 1.f}});
    case HapticPreset::SoftImpact:
        return ClipOfTaps({{0.35f, 0.1f}});
    case HapticPreset::None:
        break;
    }
    return {};
}

/// The frequency shares the strength out between the heavy motor and the light one.
void HapticPlayback::Drive(Vibration vibration) {
    const bool wasStill = output.amplitude == 0.f;
    output = vibration;
    // Silence is sent once, when a vibration ends, and not again while the motors stay still. A
    // vibration that goes on is sent at each update, since one rumble lasts only RumbleSeconds.
    if (vibration.amplitude > 0.f || !wasStill) {
        // The squares of the two strengths add up to the squared amplitude: 0.8 at frequency 0.25
        // gives about 0.69 and 0.4. The roots need a frequency from 0 to 1, which Update's clamp
        // sees to.
        Gamepads::Rumble(vibration.amplitude * std::sqrt(1.f - vibration.frequency),
                         vibration.amplitude * std::sqrt(vibration.frequency), RumbleSeconds);
    }
}

void HapticPlayback::Update(float seconds) {
    const float duration = clip ? clip->Duration() : 0.f;
    // The length is tested even for a clip that loops, as fmod by 0 below would make the time NaN.
    if (duration <= 0.f || (time >= duration && !options.loops)) {
        clip.reset();
        Drive({});
        return;
    }
    const Vibration felt = clip->At(time);
    Drive({std::clamp(felt.amplitude * outputLevel, 0.f, 1.f),
           std::clamp(felt.frequency + options.frequencyShift, 0.f, 1.f)});
    time = options.loops ? std::fmod(time + seconds, duration) : time + seconds;
}

} // namespace

void HapticPlayer::Play(HapticClip clip, const Options& options) {
    HapticPlayback& playback = Playback();
    if (!playback.isEnabled) {
        return;
    }
    playback.clip = playback.isAdvanced ? std::move(clip) : ClipOf(options.fallback);
    // The fallback plays once and unshifted, whatever was asked for the clip.
    playback.options = playback.isAdvanced ? options : Options();
    playback.time = 0.f;
}

void HapticPlayer::PlayPreset(HapticPreset preset) {
    // Being its own fallback, a preset plays the same with or without advanced haptics.
    Play(ClipOf(preset), {.fallback = preset});
}

void HapticPlayer::PlayEmphasis(Vibration tap) {
    Play(ClipOfTaps({tap}), {.fallback = tap.amplitude > 0.5f ? HapticPreset::HeavyImpact : HapticPreset::LightImpact});
}

void HapticPlayer::Stop() {
    Playback().clip.reset();
    Playback().Drive({});
}

float HapticPlayer::PresetDuration(HapticPreset preset) {
    return ClipOf(preset).Duration();
}

void HapticPlayer::SetEnabled(bool isEnabled) {
    Playback().isEnabled = isEnabled;
    if (!isEnabled) {
        Stop();
    }
}

void HapticPlayer::SetOutputLevel(float level) {
    Playback().outputLevel = level;
}

bool HapticPlayer::CanVibrate() {
    return Gamepads::CanRumble();
}

bool HapticPlayer::HasAdvancedHaptics() {
    return Playback().isAdvanced;
}

// Takes effect at the next Play; a clip under way goes on.
void HapticPlayer::SetAdvancedHaptics(bool isSupported) {
    Playback().isAdvanced = isSupported;
}

Vibration HapticPlayer::Output() {
    return Playback().output;
}

} // namespace Corvel
