#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

/// Plays the clip of the animator on its node, and reports the event at the clip's end.
class TowerAnimatorHandler final : public Component {
public:
    static constexpr const char* PlayTrigger = "Play";
    static constexpr const char* CompleteEvent = "OnAnimationComplete";

    /// Without an animator it completes at once.
    void Play(Action onComplete);
};

} // namespace Corvel
