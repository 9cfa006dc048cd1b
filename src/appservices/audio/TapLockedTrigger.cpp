/*
 * Plays the knock when the button's interactable state equals the flag, so the default of false
 * answers locked buttons; without an audio service it stays silent.
 */
#include "appservices/audio/TapLockedTrigger.h"

#include "appservices/audio/AudioManager.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"

namespace Corvel {

void TapLockedTrigger::OnPointerDown(PointerEvent&) {
    const auto audio = ServiceController::TryGet<AudioManager>();
    if (audio && Owner().Get<Button>()->IsInteractable() == _onlyIfInteractable) {
        audio->Play("Tap_Locked");
    }
}

} // namespace Corvel
