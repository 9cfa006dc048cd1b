/*
 * Turns a trigger's local shape into world space and keeps it registered while enabled. The handle
 * from OnEnable is given back in OnDisable, where zero means there is nothing to unregister.
 */
#include "gameplay/territory/collision/CustomTrigger.h"

#include "engine/scene/Node.h"
#include "gameplay/territory/collision/CustomCollisionController.h"

namespace Corvel {

float CustomTrigger::GetWorldRadius() const {
    // Mirrored nodes still get a positive radius: scale (-2, 1) with Radius 0.5 gives 1.
    const Vector3 scale = glm::abs(Owner().WorldScale());
    return Radius * std::max(scale.x, scale.y);
}

Vector2 CustomTrigger::ToWorld(Vector2 local) const {
    return ToVector2(Owner().TransformPoint(ToVector3(local)));
}

void CustomTrigger::OnEnable() {
    if (auto* collision = CustomCollisionController::GetInstance()) {
        _handle = collision->RegisterTrigger(*this);
    }
}

void CustomTrigger::OnDisable() {
    auto* collision = CustomCollisionController::GetInstance();
    if (collision && _handle != 0) {
        collision->UnregisterTrigger(_handle);
    }
    _handle = 0;
}

} // namespace Corvel
