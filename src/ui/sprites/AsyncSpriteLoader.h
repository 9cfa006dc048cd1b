#pragma once

#include "core/async/AsyncService.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetReference.h"
#include "engine/math/Color.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace Corvel {

class Image;
class Sprite;

/// Loads sprites by key into images or through callbacks, and keeps each until it is released or replaced.
/// A key is one of the catalogue's, or the name of a baked sprite.
class AsyncSpriteLoader final : public AsyncService {
public:
    using SetSprite = std::function<void(const Ref<Sprite>&)>;
    using SetColor = std::function<void(const Color&)>;

    /// The bare load, for those who keep the handle themselves.
    static Task<AssetHandle<Sprite>> Load(const AssetReference& spriteRef, CancellationToken token);

    void OnServiceInitialize() override {}

    /// The image is clear until the sprite comes, and then fades to `alpha`. True when it was set.
    Task<bool> LoadSprite(AssetReference spriteRef, Handle<Image> target, CancellationToken token, float duration = 0.f,
                          float alpha = 1.f);
    Task<> LoadSprite(AssetReference spriteRef, std::string identifier, CancellationToken token, SetSprite spriteSetter,
                      SetColor colorSetter);

    void Release(const Handle<Image>& target) { _handlesForImages.erase(target); }
    void Release(const std::string& identifier) { _handlesForIds.erase(identifier); }

private:
    void OnDispose() override;

    std::unordered_map<Handle<Image>, AssetHandle<Sprite>> _handlesForImages;
    std::unordered_map<std::string, AssetHandle<Sprite>> _handlesForIds;
};

/// The short way to the loader. Without one, an image is left clear.
class Images {
public:
    static void LoadSpriteAsync(Image& image, const AssetReference& spriteRef, CancellationToken token = {},
                                float duration = 0.f, float alpha = 1.f);
    static void ReleaseAsyncLoad(Image& image);
};

} // namespace Corvel
