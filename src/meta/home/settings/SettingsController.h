#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"
#include "meta/home/settings/SettingsDataModel.h"

namespace Corvel {

/// Keeps the player's settings, and applies each change to sound, music and vibration.
class SettingsController final : public Object, public IService {
public:
    SettingsDataModel Model;

    void OnServiceInitialize() override;

    void SetVibration(bool isActive);
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);
    void SetMinimapPosition(bool isOnRight) { Model.SetMinimapOnRight(isOnRight); }
};

} // namespace Corvel
