/*
 * Loads sprites and holds their handles in two maps, one by image and one by identifier. The
 * LoadSprite forms check their arguments, make the target clear, await the shared Load and store
 * the handle before passing the sprite on. The Images helpers forward to the service when there is
 * one.
 */
#include "ui/sprites/AsyncSpriteLoader.h"

#include "core/assets/AssetLoadExtensions.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/data/FormatText.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

namespace Corvel {

Task<AssetHandle<Sprite>> AsyncSpriteLoader::Load(const AssetReference& spriteRef, CancellationToken token) {
    const std::string& key = spriteRef.RuntimeKey;
    // A baked sprite is registered when it is first asked for, so both kinds load the same way
    // below. If the catalogue already has the key, its entry wins.
    if (!Assets::Contains(key) && Art::Has(key)) {
        // The lambda holds its own copy of the key, because it may run after spriteRef is gone.
        Assets::Register(key, [key]() -> Ref<Object> { return Art::Get(key); });
    }
    return AssetLoadExtensions::SafeLoadAsync<Sprite>(spriteRef, std::move(token));
}

// The reference and the handle come by value, as the coroutine can outlive the caller's variables
// while it waits.
Task<bool> AsyncSpriteLoader::LoadSprite(AssetReference spriteRef, Handle<Image> target, CancellationToken token,
                                         float duration, float alpha) {
    if (!spriteRef.RuntimeKeyIsValid() || !target) {
        VandorLogger::LogError(
            FormatText("SpriteRef or target is missing ({0} || {1})", !spriteRef.RuntimeKeyIsValid(), !target),
            LogCategory::Assets);
        co_return false;
    }
    // This drops the target's earlier handle and also sweeps out entries whose image is gone.
    std::erase_if(_handlesForImages, [&target](const auto& entry) { return !entry.first || entry.first == target; });
    target->SetAlpha(0.f);

    const AssetHandle<Sprite> handle = co_await Load(spriteRef, token);
    // The caller, the image or the service may have gone during the wait. The handle is then not
    // stored, and the image is not touched.
    if (token.IsCancelled() || !target || IsDisposed()) {
        co_return false;
    }
    _handlesForImages[target] = handle;
    target->SetSprite(handle.Result());
    if (duration > 0.f) {
        Tween::Fade(*target, alpha, duration).Ease(Ease::OutSine);
    } else {
        target->SetAlpha(alpha);
    }
    co_return true;
}

Task<> AsyncSpriteLoader::LoadSprite(AssetReference spriteRef, std::string identifier, CancellationToken token,
                                     SetSprite spriteSetter, SetColor colorSetter) {
    if (!spriteRef.RuntimeKeyIsValid() || !spriteSetter || !colorSetter) {
        VandorLogger::LogError(FormatText("SpriteRef or setter is missing ({0} || {1} || {2})",
                                          !spriteRef.RuntimeKeyIsValid(), !spriteSetter, !colorSetter),
                               LogCategory::Assets);
        co_return;
    }
    Release(identifier);
    // The colour setter runs twice: clear white before the wait, and opaque white once the sprite
    // is set.
    colorSetter(Colors::White.WithAlpha(0.f));

    const AssetHandle<Sprite> handle = co_await Load(spriteRef, token);
    _handlesForIds[identifier] = handle;
    spriteSetter(handle.Result());
    colorSetter(Colors::White);
}

void AsyncSpriteLoader::OnDispose() {
    _handlesForImages.clear();
    _handlesForIds.clear();
}

void Images::LoadSpriteAsync(Image& image, const AssetReference& spriteRef, CancellationToken token, float duration,
                             float alpha) {
    if (const auto loader = ServiceController::TryGet<AsyncSpriteLoader>()) {
        // The result is dropped here, so a caller who must know whether the sprite was set has to
        // await the loader's own LoadSprite.
        loader->LoadSprite(spriteRef, Handle<Image>(image), std::move(token), duration, alpha).Forget();
    } else {
        image.SetAlpha(0.f);
    }
}

void Images::ReleaseAsyncLoad(Image& image) {
    if (const auto loader = ServiceController::TryGet<AsyncSpriteLoader>()) {
        loader->Release(Handle<Image>(image));
    }
}

} // namespace Corvel
