/*
 * Keeps one counter for red and one for the other colour until shutdown, and turns each claim into
 * the next queue number of that colour.
 */
#include "meta/events/teambattle/arena/players/TeamBattleTrailRenderQueue.h"

#include "engine/runtime/UntilShutdown.h"

namespace Corvel {
namespace {

struct Slots {
    int NextRed = 0;
    int NextBlue = 0;
};

Slots& State() {
    return Engine::UntilShutdown<Slots>();
}

} // namespace

int TeamBattleTrailRenderQueue::Claim(TeamColor teamColor) {
    int& slot = teamColor == TeamColor::Red ? State().NextRed : State().NextBlue;
    const int queue = FirstQueue + slot;
    // After slot 31 comes 0 again, so the queues run from 1650 to 1681.
    slot = (slot + 1) % QueuesPerColor;
    return queue;
}

void TeamBattleTrailRenderQueue::ResetStaticState() {
    State() = {};
}

} // namespace Corvel
