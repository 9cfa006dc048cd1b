/*
 * Shows a skin's icon on a coloured disc. A request by skin and outfit sets the disc's colour at
 * once and then fetches the icon in a coroutine, while a missing skin empties the face instead.
 * The last requested ids are remembered, so a repeated request costs no reload. Loading, clearing
 * and forcing a picture all renew the same main token source, which ties a load to the latest of
 * them.
 */
#include "online/lobby/PlayerAvatar.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "skins/outfits/SkinOutfitData.h"
#include "social/player/SkinInfo.h"
#include "ui/kit/Kit.h"
#include "ui/sprites/AsyncSpriteLoader.h"

#include <optional>

namespace Corvel {

using namespace Kit;

Ref<PlayerAvatar> PlayerAvatar::Build(Node& parent, float size) {
    Draft root(parent, "Avatar");
    auto& view = Place(root).Size(size).Add<PlayerAvatar>();
    Disc(root, Theme::Ink.WithAlpha(0.18f), size).On(Anchor::Center, 0.f, -size * 0.03f);
    view._avatarColor = Disc(root, Colors::White, size * 0.94f).On(Anchor::Center).Named("Backdrop");
    // A faint ring keeps a white backdrop apart from a white card.
    Frame(root, Colors::White.WithAlpha(0.7f), size * 0.47f, size * 0.04f).Fill(size * 0.03f);
    view._avatar = Icon(root, {}, size * 0.8f).On(Anchor::Center).Named("Face");
    view._avatar->SetAlpha(0.f);
    return root.Wake(view);
}

void PlayerAvatar::Initialize(const std::string& skinId, const std::string& outfitId, int skinVariant) {
    if (_isInitialized && skinId == _skinId && outfitId == _outfitId && skinVariant == _skinVariant) {
        // An empty look is cleared again even when it was the last one asked for, because
        // ForceSetAvatar can have put a picture here without changing the remembered ids.
        if (skinId.empty()) {
            Clear();
        }
        return;
    }
    _isInitialized = true;
    _skinId = skinId;
    _outfitId = outfitId;
    _skinVariant = skinVariant;
    if (skinId.empty() || !_skins.TryGet()) {
        Clear();
        return;
    }
    const Handle<SkinModel> skin = _skins->GetSkinById(skinId);
    const Handle<SkinOutfitData> outfit = skin ? skin->GetOutfitData(outfitId) : Handle<SkinOutfitData>{};
    if (outfit) {
        _avatarColor->SetColor(outfit->IconBackgroundColorFor(skinVariant));
    }
    LoadIconAsync(skinId, outfitId).Forget();
}

void PlayerAvatar::ShowProfile(std::string_view avatarId) {
    const std::optional<SkinInfo> skin = SkinInfo::TryGet(avatarId);
    Initialize(skin ? skin->skinId : SkinController::CubeSkin(), skin ? skin->outfitId : std::string());
}

// Takes the ids by value, since the coroutine may still run after the call that started it has
// returned.
Task<> PlayerAvatar::LoadIconAsync(std::string skinId, std::string outfitId) {
    if (_spriteLoader.TryGet()) {
        _spriteLoader->Release(_avatar);
    }
    const CancellationToken token = InitMainTokenSource();
    const Handle<SkinModel> skin = _skins->GetSkinById(skinId);
    if (!skin) {
        co_return;
    }
    const Handle<SkinOutfitData> outfit = skin->GetOutfitData(outfitId);
    const AssetReference icon = outfit && outfit->Icon.RuntimeKeyIsValid() ? outfit->Icon : skin->Icon();
    if (!_spriteLoader.TryGet() || !co_await _spriteLoader->LoadSprite(icon, _avatar, token, _fadeInDuration, 1.f)) {
        co_return;
    }
    // Reached only once the new sprite is in, so a failed load leaves scale and position as they
    // were. Both come from the skin, even when the outfit gave the icon.
    Node& face = _avatar->Owner();
    face.SetLocalScale(Vector3(skin->IconScale()));
    face.SetLocalPosition(skin->IconOffset());
}

void PlayerAvatar::Clear() {
    InitMainTokenSource();
    if (_spriteLoader.TryGet()) {
        _spriteLoader->Release(_avatar);
    }
    _avatar->SetSprite(nullptr);
    _avatar->SetAlpha(0.f);
    _avatarColor->SetColor(Colors::White);
}

void PlayerAvatar::SetTint(const Color& color) {
    // The tint's alpha multiplies the current one, so an empty face at 0 stays unseen.
    const float alpha = _avatar->GetColor().a;
    _avatar->SetColor(color.WithAlpha(color.a * alpha));
}

void PlayerAvatar::ForceSetAvatar(const Ref<Sprite>& sprite, const Color& color) {
    InitMainTokenSource();
    _avatar->SetSprite(sprite);
    _avatar->SetAlpha(1.f);
    _avatarColor->SetColor(color);
}

void PlayerAvatar::OnDispose() {
    if (ServiceController::IsRegistered<AsyncSpriteLoader>() && _spriteLoader.TryGet()) {
        _spriteLoader->Release(_avatar);
    }
}

} // namespace Corvel
