#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetReference.h"
#include "engine/math/Color.h"

#include <optional>

namespace Corvel {

class Image;
class Sprite;

/// Shows a sprite by its key on the image of its node. The sprite before it stays until the new one has come.
class AsyncImage final : public AsyncBehaviour {
public:
    /// An empty key clears the image. `loadingColor` shows while there is no sprite.
    void SetSprite(const AssetReference& spriteReference, const Color& loadingColor = Colors::Clear);

private:
    void OnDispose() override { _handle.Release(); }
    Task<> Load(AssetReference reference, CancellationToken token);
    Image& GetImage() const;

    AssetHandle<Sprite> _handle;
    AssetReference _currentSpriteKey;
    /// The image's own colour, while it shows the loading one.
    std::optional<Color> _visibleColor;
};

} // namespace Corvel
