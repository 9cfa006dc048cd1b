#pragma once

#include "engine/object/Object.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"

namespace Corvel {

/// A zone that a player is moving through.
struct ZoneTransitionModel {
    /// The zone itself.
    Handle<Object> ZoneKey;
    /// It is the player's own, or its team's.
    bool IsFriendly = false;
    /// The zone's owner's.
    Ref<IVfxColorProvider> ColorProvider;
    Corvel::Color Color;
};

} // namespace Corvel
