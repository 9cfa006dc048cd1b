#pragma once

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

/// The base of the game's components.
class VandorBehaviour : public Component {
public:
    /// Runs the callback after the delay, unless this component is gone by then. The component is the tween's target.
    Tween DelayCall(float delay, Action callback, TweenLink link = TweenLink::KillOnDestroy,
                    bool ignoreTimeScale = true);

protected:
    /// Destroys the whole node of a component, if it still exists.
    static void DisposeNodeOf(const Handle<Component>& component);
};

} // namespace Corvel
