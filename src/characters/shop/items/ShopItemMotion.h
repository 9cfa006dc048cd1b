#pragma once

#include "engine/tween/Tween.h"

namespace Corvel {

class RectTransform;

/// The breath and the hover that a portrait in the shop plays when it is highlighted.
struct PortraitHighlight {
    Tween Breath;
    Tween Hover;

    /// Both at once, each lasting about three seconds. `onHoverEnd` runs when the hover is over.
    static PortraitHighlight Play(const Object* owner, RectTransform& portrait, Action onHoverEnd = {});
    void Kill();
    bool IsRunning() const { return Breath.IsActive() || Hover.IsActive(); }
};

} // namespace Corvel
