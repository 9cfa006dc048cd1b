#pragma once

#include "online/party/MultiplayerGameMode.h"

namespace Corvel {

/// Turns a place in a party match into trophies: the first place gets `first`, the last `last`, and the places
/// between them are spread evenly.
class PartyTrophiesFormula {
public:
    /// `place` counts from 1.
    static int Compute(int place, int totalPlayers, int first, int last);
    static int ComputeForMatch(int place, int totalPlayers, MultiplayerGameMode mode);
    /// The trophies an online party game adds, as configured; 0 while no configuration is loaded.
    static int ConfiguredBonus();
    /// With the online bonus, which `bonusTrophies` receives alone.
    static int ComputeForMatchWithBonus(int place, int totalPlayers, bool isOnlineGame, MultiplayerGameMode mode,
                                        int& bonusTrophies);
};

} // namespace Corvel
