#include "engine/canvas/ReadingMirror.h"

#include "engine/canvas/ReadingDirection.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"

#include <utility>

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
    if (std::exchange(_isTurned, isMirrored) == isMirrored) {
        return;
    }
    // The mirror image of a turned sign is turned the other way.
    Vector3 scale = Owner().LocalScale();
    scale.x = -scale.x;
    Owner().SetLocalScale(scale);
    Vector3 angles = Owner().LocalEulerAngles();
    angles.z = -angles.z;
    Owner().SetLocalEulerAngles(angles);
}

} // namespace Corvel
