#include "meta/home/settings/SettingsDataModel.h"

#include "appservices/audio/AudioToolkitConfig.h"
#include "appservices/haptics/HapticConfig.h"
#include "core/storage/VandorStorage.h"
#include "features/FeatureManager.h"

namespace Corvel {

namespace {

constexpr std::string_view SoundVolumeKey = "Quorvin_Settings_SoundVolume";
constexpr std::string_view MusicVolumeKey = "Quorvin_Settings_MusicVolume";
constexpr std::string_view VibrationKey = "Quorvin_Settings_Vibration";

const AudioToolkitConfig& AudioDefaults() {
    return FeatureManager::Configuration().AudioToolkit.Config();
}

bool IsHapticsEnabledByDefault() {
    if (!FeatureManager::Exists()) {
        return false;
    }
    const auto& haptics = FeatureManager::Configuration().Haptics;
    return !haptics.IsEnabled() || haptics.Config().AndroidEnabledByDefault;
}

} // namespace

float SettingsDataModel::SoundVolume() const {
    return VandorStorage::GetFloat(SoundVolumeKey, AudioDefaults().SoundsEnabledByDefault ? 1.f : 0.f);
}

void SettingsDataModel::SetSoundVolume(float volume) {
    VandorStorage::SetFloat(SoundVolumeKey, volume);
}

float SettingsDataModel::MusicVolume() const {
    return VandorStorage::GetFloat(MusicVolumeKey, AudioDefaults().MusicEnabledByDefault ? 1.f : 0.f);
}

void SettingsDataModel::SetMusicVolume(float volume) {
    VandorStorage::SetFloat(MusicVolumeKey, volume);
}

bool SettingsDataModel::IsVibrationActive() const {
    return VandorStorage::GetBool(VibrationKey, IsHapticsEnabledByDefault());
}

void SettingsDataModel::SetVibrationActive(bool isActive) {
    VandorStorage::SetBool(VibrationKey, isActive);
}

} // namespace Corvel
