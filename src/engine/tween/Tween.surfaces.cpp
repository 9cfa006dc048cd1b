#include "engine/tween/Tween.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/tween/SurfaceProperties.h"

namespace Corvel {

Tween Tween::AnchoredMove(RectTransform& rect, Vector2 to, float seconds) {
    return Animate(&rect, SurfaceProperties::AnchoredPosition(rect), to, seconds).Target(rect.Owner());
}

Tween Tween::AnchoredMoveX(RectTransform& rect, float to, float seconds) {
    return Animate(&rect, SurfaceProperties::AnchoredPosition(rect).Channel(TweenValue::X), to, seconds)
        .Target(rect.Owner());
}

Tween Tween::AnchoredMoveY(RectTransform& rect, float to, float seconds) {
    return Animate(&rect, SurfaceProperties::AnchoredPosition(rect).Channel(TweenValue::Y), to, seconds)
        .Target(rect.Owner());
}

Tween Tween::SizeDelta(RectTransform& rect, Vector2 to, float seconds) {
    return Animate(&rect, SurfaceProperties::SizeDelta(rect), to, seconds).Target(rect.Owner());
}

Tween Tween::Tint(Graphic& graphic, Color to, float seconds) {
    return Animate(&graphic, SurfaceProperties::Tint(graphic), to, seconds);
}

Tween Tween::Fade(Graphic& graphic, float to, float seconds) {
    return Animate(&graphic, SurfaceProperties::Tint(graphic).Channel(TweenValue::Alpha), to, seconds);
}

Tween Tween::Fade(CanvasGroup& group, float to, float seconds) {
    return Animate(&group, SurfaceProperties::Alpha(group), to, seconds);
}

Tween Tween::Fill(Image& image, float to, float seconds) {
    return Animate(&image, SurfaceProperties::Fill(image), to, seconds);
}

} // namespace Corvel
