#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class Sprite;

/// The profile of a player or a bot.
// TODO(meta/world): everything but what the player calls
class WorldV3PlayerModel final : public Object {
public:
    std::string playerName;
    Ref<Sprite> profilePicture;
    bool isLocalPlayer = false;
};

} // namespace Corvel
