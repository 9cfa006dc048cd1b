#pragma once

#include "engine/audio/AudioSource.h"

#include <string_view>
#include <vector>

namespace Corvel {

/// The sound effects by name: every recipe of `assets/sounds/effects/*.json`.
class Sounds {
public:
    /// Null when the sound was asked for again too soon, and for an unknown name, which logs an error.
    static Ref<AudioSource> Play(std::string_view name, float volume = 1.f);
    static bool IsPlaying(std::string_view name);
    static void Stop(std::string_view name, float fadeOutSeconds = 0.f);
    static void StopAll();
    /// Holds the sounds that play now. Later ones are heard, as a pause menu's clicks must be.
    static void PauseAll();
    static void ResumeAll();

    /// The player's setting, and the game's own factor on top of it.
    static void SetMasterVolume(float volume);
    static void SetGlobalVolume(float volume);

    /// Synthesises a sound now, and not at its first play. Without a device there is nothing to do.
    static void Preload(std::string_view name);
    /// The same for every sound, on a worker thread.
    static void PreloadAll();

    static std::vector<std::string_view> Names();
    /// Null for an unknown name.
    static Ref<AudioClip> Clip(std::string_view name);
};

} // namespace Corvel
