#pragma once

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Corvel {

/// How the buttons at the sides of the home screen leave and come back.
inline void SlideSideways(RectTransform& rect, float x, bool animated) {
    constexpr float Seconds = 0.2f;
    Tween::KillAll(rect.Owner());
    if (animated) {
        Tween::AnchoredMoveX(rect, x, Seconds).Ease(Ease::OutCubic).Unscaled();
    } else {
        rect.SetAnchoredPosition({x, rect.AnchoredPosition().y});
    }
}

} // namespace Corvel
