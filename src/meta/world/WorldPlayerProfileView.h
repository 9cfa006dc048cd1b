#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Image;
class ProfileController;
class Sprite;

/// The player's picture. While it is shown, a PNG that is dropped on the window replaces it.
class WorldPlayerProfileView final : public Component {
public:
    explicit WorldPlayerProfileView(Handle<Image> picture) : _picture(std::move(picture)) {}

    /// Tells the player how to choose one.
    void OnUpdatePlayerPicPressed() const;
    void SetPlayerPictureImage(const Ref<Sprite>& sprite);

private:
    void OnEnable() override;
    void OnUpdate() override;

    CachedService<ProfileController> _profile;
    Handle<Image> _picture;
};

} // namespace Corvel
