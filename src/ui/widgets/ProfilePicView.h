#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Image;
class Sprite;

/// The player's own picture, with a plus on it until they have chosen one.
class ProfilePicView final : public Component {
public:
    static Ref<ProfilePicView> Build(Node& parent, float size = 160.f);

private:
    void OnStart() override { StartRoutine(Connect()).Forget(); }
    Task<> Connect();
    void ShowOwnPicture(const Ref<Sprite>& picture);

    Handle<Image> _playerPic;
    Handle<Node> _plus;
};

} // namespace Corvel
