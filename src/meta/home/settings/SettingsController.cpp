/*
 * Stores each setting in the model and then has the audio, music or haptic service act on it. The
 * audio and music calls carry no volume, so the model must be written before they are made.
 */
#include "meta/home/settings/SettingsController.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/audio/MusicManager.h"
#include "appservices/haptics/AbstractHapticController.h"

namespace Corvel {

void SettingsController::OnServiceInitialize() {
    // Brings the haptic service in line with the stored choice, or with its default where none is
    // stored.
    ServiceController::Get<AbstractHapticController>()->SetEnabled(Model.IsVibrationActive());
    Model.PersistVolumeDefaults();
}

void SettingsController::SetVibration(bool isActive) {
    Model.SetVibrationActive(isActive);
    ServiceController::Get<AbstractHapticController>()->SetEnabled(isActive);
}

void SettingsController::SetSoundVolume(float volume) {
    // Read before the write, since active means a volume above 0. From 0.4 to 0 the state flips
    // and SetSound follows; from 0.4 to 0.7 it does not.
    const bool wasActive = Model.IsSoundActive();
    Model.SetSoundVolume(volume);
    const auto audio = ServiceController::Get<AudioManager>();
    audio->SetSoundVolume();
    if (wasActive != Model.IsSoundActive()) {
        audio->SetSound();
    }
}

void SettingsController::SetMusicVolume(float volume) {
    const bool wasActive = Model.IsMusicActive();
    Model.SetMusicVolume(volume);
    const auto music = ServiceController::Get<MusicManager>();
    music->SetMusicVolume();
    if (wasActive != Model.IsMusicActive()) {
        music->SetMusic();
    }
}

} // namespace Corvel
