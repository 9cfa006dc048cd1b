/*
 * Binds rectangles, graphics, sprites, canvas groups and images to their getters and setters
 * through TweenProperty::Member, so that one kind of track can animate them all. Each function
 * takes a reference, so there is no null to handle here.
 */
#include "engine/tween/SurfaceProperties.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/render/renderers/SpriteRenderer.h"

namespace Corvel::SurfaceProperties {

TweenProperty AnchoredPosition(RectTransform& rect) {
    return TweenProperty::Member(rect, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
}

TweenProperty SizeDelta(RectTransform& rect) {
    return TweenProperty::Member(rect, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
}

TweenProperty Tint(Graphic& graphic) {
    return TweenProperty::Member(graphic, &Graphic::GetColor, &Graphic::SetColor);
}

// Sprites need their own overload, because the accessors named here are SpriteRenderer's and not
// Graphic's.
TweenProperty Tint(SpriteRenderer& sprite) {
    return TweenProperty::Member(sprite, &SpriteRenderer::GetColor, &SpriteRenderer::SetColor);
}

TweenProperty Alpha(CanvasGroup& group) {
    return TweenProperty::Member(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
}

TweenProperty Fill(Image& image) {
    return TweenProperty::Member(image, &Image::FillAmount, &Image::SetFillAmount);
}

} // namespace Corvel::SurfaceProperties
