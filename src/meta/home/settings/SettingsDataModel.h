#pragma once

namespace Corvel {

/// The player's settings, as they are stored.
// TODO(meta/home): the minimap's side, and the saved-data model as the base.
class SettingsDataModel {
public:
    float SoundVolume() const;
    void SetSoundVolume(float volume);
    bool IsSoundActive() const { return SoundVolume() > 0.f; }

    float MusicVolume() const;
    void SetMusicVolume(float volume);
    bool IsMusicActive() const { return MusicVolume() > 0.f; }

    bool IsVibrationActive() const;
    void SetVibrationActive(bool isActive);
};

} // namespace Corvel
