/*
 * Swaps an image's sprite once the new asset has loaded. SetSprite notes the wanted key and starts
 * Load, which keeps the handle, sets the sprite and gives the image its own colour back.
 */
#include "ui/sprites/AsyncImage.h"

#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "ui/sprites/AsyncSpriteLoader.h"

namespace Corvel {

void AsyncImage::SetSprite(const AssetReference& spriteReference, const Color& loadingColor) {
    if (spriteReference == _currentSpriteKey) {
        return;
    }
    _currentSpriteKey = spriteReference;
    const CancellationToken token = InitMainTokenSource();
    Image& image = GetImage();
    if (!spriteReference.RuntimeKeyIsValid()) {
        // The image lets go of the sprite before the handle is released. The next check then finds
        // no sprite and applies the loading colour.
        image.SetSprite(nullptr);
        _handle.Release();
    }
    if (!image.GetSprite()) {
        // A colour saved by an earlier request is kept, since the image may now be showing the
        // loading colour.
        _visibleColor = _visibleColor.value_or(image.GetColor());
        image.SetColor(loadingColor);
    }
    if (spriteReference.RuntimeKeyIsValid()) {
        Load(spriteReference, token).Forget();
    }
}

Task<> AsyncImage::Load(AssetReference reference, CancellationToken token) {
    try {
        _handle = co_await AsyncSpriteLoader::Load(reference, token);
    } catch (const AssetError&) {
        // The catalogue has logged it. Forgetting the key lets the next request try again.
        _currentSpriteKey = {};
        co_return;
    }
    GetImage().SetSprite(_handle.Result());
    // Emptying the saved colour lets the next wait save a fresh one.
    if (const auto color = std::exchange(_visibleColor, std::nullopt)) {
        GetImage().SetColor(*color);
    }
}

Image& AsyncImage::GetImage() const {
    return *Owner().Get<Image>();
}

} // namespace Corvel
