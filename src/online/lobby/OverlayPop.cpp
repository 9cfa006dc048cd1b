/*
 * Each function builds one sequence on unscaled time, in which the box's scale and both fades run
 * side by side for the same seconds, and returns it to the caller.
 */
#include "online/lobby/OverlayPop.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"

namespace Corvel::OverlayPop {

Tween Show(Node& box, CanvasGroup& overlay, CanvasGroup& boxGroup, float seconds) {
    // Set at once, so that the box doesn't flash at its old size.
    box.SetLocalScale(Vector3(0.f));
    overlay.SetAlpha(0.f);
    boxGroup.SetAlpha(0.f);
    return Tween::Sequence()
        .Append(Tween::Scale(box, 1.f, seconds).Ease(Ease::OutBack))
        .Join(Tween::Fade(overlay, 1.f, seconds))
        .Join(Tween::Fade(boxGroup, 1.f, seconds))
        .Unscaled();
}

Tween Hide(Node& box, CanvasGroup& overlay, CanvasGroup& boxGroup, float seconds) {
    // No start values are set: it leaves from whatever is on screen.
    return Tween::Sequence()
        .Append(Tween::Scale(box, 0.f, seconds).Ease(Ease::InSine))
        .Join(Tween::Fade(overlay, 0.f, seconds))
        .Join(Tween::Fade(boxGroup, 0.f, seconds))
        .Unscaled();
}

} // namespace Corvel::OverlayPop
