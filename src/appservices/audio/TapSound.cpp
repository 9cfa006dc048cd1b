#include "appservices/audio/TapSound.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"

namespace Corvel {

// A button on the loading screen can be pressed before either service exists.
void TapSound::PlaySound() {
    AudioManager::TryPlay("Tap");
    AbstractHapticController::TryPlay(_hapticGroup);
}

void TapSound::OnEnable() {
    _button = Owner().Get<Button>();
    _button->Clicked.Subscribe(this, &TapSound::PlaySound);
}

void TapSound::OnDisable() {
    if (_button) {
        _button->Clicked.Unsubscribe(this, &TapSound::PlaySound);
    }
}

} // namespace Corvel
