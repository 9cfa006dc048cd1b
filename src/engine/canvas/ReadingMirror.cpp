#include "engine/canvas/ReadingMirror.h"

#include "engine/canvas/ReadingDirection.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"

namespace Corvel {

void ReadingMirror::OnEnable() {
    ReadingDirection::Changed().Subscribe(this, &ReadingMirror::Apply);
    Apply();
}

void ReadingMirror::OnDisable() {
    ReadingDirection::Changed().Unsubscribe(this, &ReadingMirror::Apply);
}

void ReadingMirror::Apply() {
    const auto rect = Owner().Get<RectTransform>();
    const bool isMirrored = rect ? rect->IsMirrored() : ReadingDirection::IsRightToLeft();
    // The sign of its width says which way it faces now, whatever turned it last.
    Vector3 scale = Owner().LocalScale();
    if ((scale.x < 0.f) == isMirrored) {
        return;
    }
    // The mirror image of a tilted sign is tilted the other way.
    scale.x = -scale.x;
    Owner().SetLocalScale(scale);
    Vector3 angles = Owner().LocalEulerAngles();
    angles.z = -angles.z;
    Owner().SetLocalEulerAngles(angles);
}

} // namespace Corvel
