#pragma once

#include "utils/saveddata/AbstractDataModel.h"

namespace Corvel {

/// The player's settings, as they are stored.
class SettingsDataModel final : public AbstractDataModel<SettingsDataModel> {
public:
    static constexpr std::string_view KeyPrefix = "Settings";

    float SoundVolume() const;
    void SetSoundVolume(float volume);
    bool IsSoundActive() const { return SoundVolume() > 0.f; }

    float MusicVolume() const;
    void SetMusicVolume(float volume);
    bool IsMusicActive() const { return MusicVolume() > 0.f; }

    bool IsVibrationActive() const;
    void SetVibrationActive(bool isActive);

    bool IsMinimapOnRight() const;
    void SetMinimapOnRight(bool isOnRight);

    /// Stores the volumes that are still defaults, so that a later remote configuration does not change them.
    void PersistVolumeDefaults();
};

} // namespace Corvel
