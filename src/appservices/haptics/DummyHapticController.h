#pragma once

#include "appservices/haptics/AbstractHapticController.h"

namespace Corvel {

/// The controller in use while the configuration has haptics off.
class DummyHapticController final : public AbstractHapticController {
    void PlayInternal(HapticGroups /*hapticGroup*/) override {}
    Tween PlayDurationInternal(float /*duration*/) override { return {}; }
};

} // namespace Corvel
