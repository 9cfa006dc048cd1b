#pragma once

#include "core/signals/GameMode.h"

namespace Corvel {

/// Notes when a match first reaches each share.
// TODO(sdk/analytics): everything but what the player calls
class GameCompletionTracker {
public:
    static void CheckCompletionReached(GameMode, float /*completionPercentage*/, float /*matchDuration*/) {}
};

} // namespace Corvel
