#pragma once

#include "online/party/GameResultEntry.h"

#include <vector>

namespace Corvel::Simulation {
class Frame;
}

namespace Corvel {

/// The result rows of a finished party match, from its last verified frame.
class PartyMatchResults {
public:
    /// One row a leaderboard entry, in its order; `localPlace` is the local player's place from 1, or 0 without one.
    static std::vector<GameResultEntry> BuildFreeForAllResults(const Simulation::Frame& frame, int& localPlace);
    /// More than one of the rows is a person.
    static bool IsOnlineGame(const std::vector<GameResultEntry>& results);
};

} // namespace Corvel
