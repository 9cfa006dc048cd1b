#pragma once

#include "engine/tween/TweenValue.h"

namespace Corvel {

class CanvasGroup;
class Graphic;
class Image;
class PropertyBlock;
class PropertyId;
class RectTransform;
class SpriteRenderer;

/// The values of rectangles, graphics, sprites and materials, as tweens, clips and timelines reach them.
namespace SurfaceProperties {
TweenProperty AnchoredPosition(RectTransform& rect);
TweenProperty SizeDelta(RectTransform& rect);
TweenProperty Tint(Graphic& graphic);
TweenProperty Tint(SpriteRenderer& sprite);
TweenProperty Alpha(CanvasGroup& group);
TweenProperty Fill(Image& image);
/// A number, vector or colour of a material or of a renderer's own values.
TweenProperty Channels(PropertyBlock& values, PropertyId id);
} // namespace SurfaceProperties

} // namespace Corvel
