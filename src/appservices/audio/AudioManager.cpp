/*
 * Puts the player's sound settings between the game and the Sounds engine. Play and
 * PlayWithCustomVolume both pass through Start, which drops the request when sound is off.
 * Stopping, pausing and preloading go straight to Sounds without looking at the setting.
 */
#include "appservices/audio/AudioManager.h"

#include "core/services/ServiceController.h"
#include "engine/audio/Sounds.h"
#include "meta/home/settings/SettingsController.h"

namespace Corvel {

void AudioManager::OnServiceInitialize() {
    SetSoundVolume();
    SetSound();
    Sounds::PreloadAll();
}

void AudioManager::SetSoundVolume() {
    Sounds::SetMasterVolume(_settings->Model.SoundVolume());
}

void AudioManager::SetSound() {
    // Switching sound off silences what is playing. Switching it on restarts nothing; it only lets
    // later calls through Start.
    if (!_settings->Model.IsSoundActive()) {
        StopAllSounds();
    }
}

Ref<AudioSource> AudioManager::Play(std::string_view soundName, float fadeInTime) {
    const Ref<AudioSource> sound = Start(soundName, 1.f);
    // Start returns null for an empty name or with sound off, so the source must be checked before
    // the fade.
    if (sound) {
        sound->FadeIn(fadeInTime);
    }
    return sound;
}

void AudioManager::TryPlay(std::string_view soundName) {
    if (const auto audio = ServiceController::TryGet<AudioManager>()) {
        audio->Play(soundName);
    }
}

void AudioManager::PlayWithCustomVolume(std::string_view soundName, float volume) {
    // The source is not handed back, so a caller can end this sound only by name or by stopping
    // all.
    Start(soundName, volume);
}

void AudioManager::Stop(std::string_view soundName, float fadeOutTime) {
    Sounds::Stop(soundName, fadeOutTime);
}

void AudioManager::StopAllSounds() {
    Sounds::StopAll();
}

void AudioManager::Pause() {
    Sounds::PauseAll();
}

void AudioManager::Resume() {
    Sounds::ResumeAll();
}

void AudioManager::SetVolume(float volume) {
    // This sets the global volume, a separate call from the master volume that SetSoundVolume
    // takes from the settings.
    Sounds::SetGlobalVolume(volume);
}

void AudioManager::Preload(std::string_view soundName) {
    Sounds::Preload(soundName);
}

// A configuration leaves a name empty to say "no sound", which is not the mistake that an unknown name is.
Ref<AudioSource> AudioManager::Start(std::string_view soundName, float volume) {
    return !soundName.empty() && _settings->Model.IsSoundActive() ? Sounds::Play(soundName, volume) : nullptr;
}

} // namespace Corvel
