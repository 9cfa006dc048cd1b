/*
 * Tries the haptic first, then plays the sound if one is named and the audio service is found.
 */
#include "ui/components/UIFeedback.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/services/ServiceController.h"

namespace Corvel {

void UIFeedback::Play(HapticGroups haptic, std::string_view sound) {
    AbstractHapticController::TryPlay(haptic);
    if (const auto audio = ServiceController::TryGet<AudioManager>(); audio && !sound.empty()) {
        audio->Play(sound);
    }
}

} // namespace Corvel
