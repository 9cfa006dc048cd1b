#pragma once

#include "engine/tween/Ease.h"

#include <string_view>

namespace Corvel {

class IPlayer;

/// The one speed multiplier that a power keeps on its owner's speed model, by id.
class HeldSpeedMultiplier {
public:
    bool IsHeld() const { return _id >= 0; }
    int Id() const { return _id; }

    /// Nothing when one is held already, so that the speed never compounds.
    void Add(IPlayer& owner, float linear, float angular, float smoothDuration, Ease easing = Ease::InOutQuad);
    /// Logs, in the power's name, a multiplier whose owner is gone; forgets the id either way.
    void Remove(IPlayer* owner, float smoothDuration, std::string_view powerName, Ease easing = Ease::InOutQuad);

private:
    int _id = -1;
};

} // namespace Corvel
