/*
 * Ties delayed calls to the component's node, and destroys a node when given one of its
 * components.
 */
#include "core/async/VandorBehaviour.h"

namespace Corvel {

Tween VandorBehaviour::DelayCall(float delay, Action callback, TweenLink link, bool ignoreTimeScale) {
    return Tween::DelayedCall(this, delay, std::move(callback), ignoreTimeScale).Link(Owner(), link);
}

void VandorBehaviour::DisposeNodeOf(const Handle<Component>& component) {
    if (component) {
        Destroy(component->Owner());
    }
}

} // namespace Corvel
