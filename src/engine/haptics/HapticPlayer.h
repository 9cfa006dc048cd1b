#pragma once

#include "engine/haptics/HapticClip.h"

namespace Corvel {

enum class HapticPreset {
    None = -1,
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

/// Plays one haptic clip at a time on the pad's motors, in real time.
class HapticPlayer {
public:
    struct Options {
        bool loops = false;
        float frequencyShift = 0.f;
        /// Played in the clip's place where only presets can be.
        HapticPreset fallback = HapticPreset::None;
    };

    /// Each of these takes the place of whatever is playing.
    static void Play(HapticClip clip, const Options& options);
    static void PlayPreset(HapticPreset preset);
    static void PlayEmphasis(Vibration tap);
    static void Stop();

    static float PresetDuration(HapticPreset preset);

    static void SetEnabled(bool isEnabled);
    static void SetOutputLevel(float level);
    /// Whether clips and endless vibrations can be played. A pad can, so this is true unless it was set.
    static bool HasAdvancedHaptics();
    /// Whether anything plugged in can vibrate: on a desktop, a pad with motors.
    static bool CanVibrate();
    static void SetAdvancedHaptics(bool isSupported);

    /// What the motors were last given.
    static Vibration Output();
};

} // namespace Corvel
