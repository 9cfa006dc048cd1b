#include "meta/bonus/ui/BonusGameAudio.h"

#include "appservices/audio/AudioManager.h"
#include "core/services/ServiceController.h"

namespace Corvel::BonusGameAudio {

void Play(std::string_view name) {
    if (const auto audio = ServiceController::TryGet<AudioManager>()) {
        audio->Play(name);
    }
}

} // namespace Corvel::BonusGameAudio
