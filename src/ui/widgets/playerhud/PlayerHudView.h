#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Sprite;

class PlayerPooledContainer : public Component {};

/// A player's name tag.
// TODO(ui/widgets): everything but what the player calls
class PlayerHudView final : public PlayerPooledContainer {
public:
    void SetPresented(bool) {}
    void SetProfilePicture(Ref<Sprite>) {}
    void SetProfilePictureEnabled(bool) {}
    void SetName(const std::string&) {}
    void SetNameVisible(bool) {}
    void SetColor(Color) {}
};

} // namespace Corvel
