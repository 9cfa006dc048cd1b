#pragma once

#include "appservices/audio/AudioManager.h"

namespace Corvel {

/// Plays the sound that an animation's event names.
class LocalSoundTrigger final : public Component {
public:
    void Play(std::string_view soundName) const { ServiceController::Get<AudioManager>()->Play(soundName); }
};

} // namespace Corvel
