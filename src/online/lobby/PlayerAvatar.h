#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/math/Color.h"

#include <string>
#include <string_view>

namespace Corvel {

class AsyncSpriteLoader;
class Image;
class SkinController;
class Sprite;

/// A player's face in lists, cards, banners and leaderboards: the icon of the skin and outfit they wear, on a disc in
/// the outfit's icon colour.
class PlayerAvatar final : public AsyncBehaviour {
public:
    static Ref<PlayerAvatar> Build(Node& parent, float size);

    /// Reloads only when the skin or the outfit changed. With no skin, an empty white face. `skinVariant` picks the
    /// backdrop of a twin look (see `SkinModel::TwinColors`).
    void Initialize(const std::string& skinId, const std::string& outfitId, int skinVariant = 0);
    /// The look that a profile's avatar id names; a player who chose none wears the default cube, as in every list.
    void ShowProfile(std::string_view avatarId);
    void SetTint(const Color& color);
    void ForceSetAvatar(const Ref<Sprite>& sprite, const Color& color);

    const std::string& SkinId() const { return _skinId; }
    const Handle<Image>& Face() const { return _avatar; }
    const Handle<Image>& Backdrop() const { return _avatarColor; }

private:
    void OnDispose() override;
    Task<> LoadIconAsync(std::string skinId, std::string outfitId);
    void Clear();

    Handle<Image> _avatar;
    Handle<Image> _avatarColor;
    float _fadeInDuration = 0.15f;
    std::string _skinId;
    std::string _outfitId;
    int _skinVariant = 0;
    bool _isInitialized = false;
    CachedService<AsyncSpriteLoader> _spriteLoader;
    CachedService<SkinController> _skins;
};

} // namespace Corvel
