#pragma once

#include "appservices/haptics/HapticGroups.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Button;

/// Gives the button of its node a click and a haptic tick. Add it after the button.
class TapSound final : public Component {
public:
    explicit TapSound(HapticGroups hapticGroup = HapticGroups::UiDefaultClick) : _hapticGroup(hapticGroup) {}

    HapticGroups HapticGroup() const { return _hapticGroup; }
    void SetHapticGroup(HapticGroups hapticGroup) { _hapticGroup = hapticGroup; }

    void PlaySound();

private:
    void OnEnable() override;
    void OnDisable() override;

    Handle<Button> _button;
    HapticGroups _hapticGroup;
};

} // namespace Corvel
