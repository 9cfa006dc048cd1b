#pragma once

#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

class Player;

/// Flatters a new player's share and rank.
// TODO(gameplay/bots): everything but what the match calls
class EarlyProgressInterpolationSession {
public:
    using Players = std::vector<Handle<Player>>;

    static bool IsActive() { return false; }
    static float ShownPercent(float percent) { return percent; }
    static const Players& Order(const Players& players, Players& /*buffer*/) { return players; }
};

} // namespace Corvel
