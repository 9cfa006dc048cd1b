#pragma once

#include "engine/object/Object.h"
#include "engine/render/Sprite.h"

namespace Corvel {

/// The profile of a player or a bot.
class WorldV3PlayerModel final : public Object {
public:
    int id = 0;
    std::string playerName;
    Ref<Sprite> profilePicture;
    bool isLocalPlayer = false;
    /// The codes of the countries that it owns, in the order of conquest.
    std::vector<std::string> countries;
};

} // namespace Corvel
