/*
 * Reads and writes the settings under string keys, and falls back to a default while a key is
 * unset. The defaults for volume and vibration come from the feature configuration at the time of
 * the call, so an unset value can change with it. Storing the volume defaults ends that for sound
 * and music, but not for vibration.
 */
#include "meta/home/settings/SettingsDataModel.h"

#include "appservices/audio/AudioToolkitConfig.h"
#include "appservices/haptics/HapticConfig.h"
#include "features/FeatureManager.h"

namespace Corvel {

namespace {

constexpr std::string_view SoundVolumeKey = "SoundVolume";
constexpr std::string_view MusicVolumeKey = "MusicVolume";
constexpr std::string_view VibrationKey = "Vibration";
constexpr std::string_view MinimapKey = "Minimap";

const AudioToolkitConfig& AudioDefaults() {
    return FeatureManager::Configuration().AudioToolkit.Config();
}

// False without a feature manager, and true where the haptics feature is disabled; only an enabled
// feature has its own default consulted.
bool IsHapticsEnabledByDefault() {
    if (!FeatureManager::Exists()) {
        return false;
    }
    const auto& haptics = FeatureManager::Configuration().Haptics;
    return !haptics.IsEnabled() || haptics.Config().AndroidEnabledByDefault;
}

} // namespace

float SettingsDataModel::SoundVolume() const {
    // The default is an argument, so the configuration is read on each call, even when a volume is
    // stored.
    return GetFloat(SoundVolumeKey, AudioDefaults().SoundsEnabledByDefault ? 1.f : 0.f);
}

void SettingsDataModel::SetSoundVolume(float volume) {
    SetFloat(SoundVolumeKey, volume);
}

float SettingsDataModel::MusicVolume() const {
    return GetFloat(MusicVolumeKey, AudioDefaults().MusicEnabledByDefault ? 1.f : 0.f);
}

void SettingsDataModel::SetMusicVolume(float volume) {
    SetFloat(MusicVolumeKey, volume);
}

bool SettingsDataModel::IsVibrationActive() const {
    return GetBool(VibrationKey, IsHapticsEnabledByDefault());
}

void SettingsDataModel::SetVibrationActive(bool isActive) {
    SetBool(VibrationKey, isActive);
}

bool SettingsDataModel::IsMinimapOnRight() const {
    return GetBool(MinimapKey);
}

void SettingsDataModel::SetMinimapOnRight(bool isOnRight) {
    SetBool(MinimapKey, isOnRight);
}

void SettingsDataModel::PersistVolumeDefaults() {
    // The getter yields the default while the key is missing, and the setter stores it: with
    // sounds on by default, 1 is written. From then on the key exists, and later calls leave it
    // alone.
    if (!HasKey(SoundVolumeKey)) {
        SetSoundVolume(SoundVolume());
    }
    if (!HasKey(MusicVolumeKey)) {
        SetMusicVolume(MusicVolume());
    }
}

} // namespace Corvel
