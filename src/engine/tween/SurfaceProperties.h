#pragma once

#include "engine/tween/TweenValue.h"

namespace Corvel {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class SpriteRenderer;

/// The values of rectangles, graphics and sprites, as tweens, clips and timelines reach them.
namespace SurfaceProperties {
TweenProperty AnchoredPosition(RectTransform& rect);
TweenProperty SizeDelta(RectTransform& rect);
TweenProperty Tint(Graphic& graphic);
TweenProperty Tint(SpriteRenderer& sprite);
TweenProperty Alpha(CanvasGroup& group);
TweenProperty Fill(Image& image);
} // namespace SurfaceProperties

} // namespace Corvel
