#include "core/async/VandorBehaviour.h"

namespace Corvel {

void VandorBehaviour::DisposeNodeOf(const Handle<Component>& component) {
    if (component) {
        Destroy(component->Owner());
    }
}

} // namespace Corvel
