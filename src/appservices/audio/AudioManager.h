#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace Corvel {

class SettingsController;

/// Plays the game's sound effects by name, while the player has sound on. The names are in assets/sounds/effects/.
class AudioManager final : public Component, public IService {
public:
    void OnServiceInitialize() override;

    /// These apply the player's setting after it has changed.
    void SetSoundVolume();
    void SetSound();

    /// Empty when nothing plays.
    Ref<AudioSource> Play(std::string_view soundName, float fadeInTime = 0.f);
    /// Plays it through the running audio service; nothing before start-up and in tools, where there is none.
    static void TryPlay(std::string_view soundName);
    void PlayWithCustomVolume(std::string_view soundName, float volume);
    void Stop(std::string_view soundName, float fadeOutTime = 0.f);
    void StopAllSounds();
    void Pause();
    void Resume();
    void SetVolume(float volume);
    void Preload(std::string_view soundName);

private:
    Ref<AudioSource> Start(std::string_view soundName, float volume);

    CachedService<SettingsController> _settings;
};

} // namespace Corvel
