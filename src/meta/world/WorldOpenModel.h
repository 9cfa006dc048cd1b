#pragma once

#include "engine/object/Object.h"

namespace Corvel {

struct UITransitionParams;

enum class WorldWorldOpenTypes {
    Default = 0,
    /// Celebrates the country that was just conquered, then asks for the next.
    Choose = 1,
    ChooseInstantly = 3,
    ViewCountry = 4,
    /// Celebrates the last country.
    WorldCompleted = 5,
    StadiumAppearance = 6,
    WorldLeague = 7,
};

/// Why, and how, the world map opens.
struct WorldOpenModel {
    WorldWorldOpenTypes OpenType = WorldWorldOpenTypes::Default;
    std::shared_ptr<const Corvel::UITransitionParams> UITransitionParams{};
};

} // namespace Corvel
