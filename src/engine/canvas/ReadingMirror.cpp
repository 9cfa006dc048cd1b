#include "engine/canvas/ReadingMirror.h"

#include "engine/canvas/ReadingDirection.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace Corvel {

void ReadingMirror::OnEnable() {
    ReadingDirection::Changed().Subscribe(this, &ReadingMirror::Apply);
    Apply();
}

void ReadingMirror::OnDisable() {
    ReadingDirection::Changed().Unsubscribe(this, &ReadingMirror::Apply);
}

void ReadingMirror::Apply() {
    Vector3 scale = Owner().LocalScale();
    scale.x = std::abs(scale.x) * (ReadingDirection::IsRightToLeft() ? -1.f : 1.f);
    Owner().SetLocalScale(scale);
}

} // namespace Corvel
