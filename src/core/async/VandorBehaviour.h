#pragma once

#include "engine/scene/Node.h"

namespace Corvel {

/// The base of the game's components.
class VandorBehaviour : public Component {
public:
    // TODO(engine/tween): DelayCall

protected:
    /// Destroys the whole node of a component, if it still exists.
    static void DisposeNodeOf(const Handle<Component>& component);
};

} // namespace Corvel
