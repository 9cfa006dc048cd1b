/*
 * Switches the picture on or off by whether a sprite came, tested before the move empties it.
 */
#include "utils/loading/FadingLoadingViews.h"

#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"

namespace Corvel {

void ImageLoadingView::SetImage(Ref<Sprite> sprite) {
    _transitionImage->SetEnabled(sprite != nullptr);
    _transitionImage->SetSprite(std::move(sprite));
}

} // namespace Corvel
