/*
 * Passes a sound's name to the audio manager, with no answer whether it played.
 */
#include "meta/bonus/ui/BonusGameAudio.h"

#include "appservices/audio/AudioManager.h"
#include "core/services/ServiceController.h"

namespace Corvel::BonusGameAudio {

void Play(std::string_view name) {
    AudioManager::TryPlay(name);
}

} // namespace Corvel::BonusGameAudio
