#pragma once

#include "core/signals/GameMode.h"

#include <string>

namespace Corvel {

/// Notes how far into a match each of a few shares was first reached: once for each mode and run.
class GameCompletionTracker {
public:
    static void CheckCompletionReached(GameMode gameMode, float completionPercentage, float matchDuration);
    /// The times that have not been reported yet, such as "40.50, 61.25".
    static std::string ExtractNewCompletionAsString(GameMode gameMode);
};

} // namespace Corvel
