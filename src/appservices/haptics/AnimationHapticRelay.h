/*
 * Turns two animation events into haptic groups, looking the controller up at each event so that a
 * change of controller is followed without rewiring.
 */
#pragma once

#include "appservices/haptics/AbstractHapticController.h"
#include "engine/scene/Component.h"

namespace Corvel {

/// Lets an animation's events be felt.
class AnimationHapticRelay final : public Component {
public:
    void PlayImpactHaptics() const { Play(HapticGroups::Impact); }
    void PlayLightImpactHaptics() const { Play(HapticGroups::UiSmallImpact); }

private:
    static void Play(HapticGroups group) { ServiceController::Get<AbstractHapticController>()->Play(group); }
};

} // namespace Corvel
