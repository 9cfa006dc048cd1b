#pragma once

#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

class Player;

/// Flatters a new player's share and rank. It is decided at the start of each match, and holds through its level end.
class EarlyProgressInterpolationSession {
public:
    using Players = std::vector<Handle<Player>>;

    /// Forgets the last match, and listens for the next. For each time that the event bus is reset.
    static void Register();

    static bool IsActive();
    static float ShownPercent(float zonePercent);
    /// The players by the share that is shown: `players` itself, or `buffer`.
    static const Players& Order(const Players& players, Players& buffer);
};

} // namespace Corvel
