#pragma once

#include "appservices/haptics/HapticGroups.h"
#include "engine/math/Vector.h"

#include <string_view>

namespace Corvel {

class Player;

/// The gate for what the mechanics play: sounds and haptics are the local player's alone, and effects are shown only
/// where they can be seen.
class GameplayMechanicsFeedback {
public:
    static bool ShouldPlayVfx(const Player& player, Vector3 position);

    // An empty name, like the group `None`, is silence.
    static void PlaySfx(const Player& player, std::string_view name);
    static void StopSfx(std::string_view name);
    static void PreloadSfx(std::string_view name);
    static void PlayHaptic(const Player& player, HapticGroups group,
                           LegacyHapticGroups legacyGroup = LegacyHapticGroups::None);
    static void StopHaptic(HapticGroups group);
};

} // namespace Corvel
