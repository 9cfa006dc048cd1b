#pragma once

#include "meta/events/teambattle/arena/TeamBattleTypes.h"

namespace Corvel {

/// Hands each player of a colour its own render queue for the overlaps of its trail, so that two trails of one colour
/// do not hide each other's overlaps. The queues cycle through 32 per colour, and keep counting across matches.
class TeamBattleTrailRenderQueue {
public:
    static constexpr int FirstQueue = 1650;
    static constexpr int QueuesPerColor = 32;

    static int Claim(TeamColor teamColor);
    /// The game never calls it, so that the count goes on until the application restarts.
    static void ResetStaticState();
};

} // namespace Corvel
