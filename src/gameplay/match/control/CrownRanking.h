#pragma once

#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

class Player;

/// Crowns the leader of the match or, with crown progression, the first three.
class CrownRanking final : public Object {
public:
    using Players = std::vector<Handle<Player>>;

    /// The leader first.
    void OnZonesChanged(const Players& players);

private:
    void UpdateCrownRanks(const Players& ranked);
    void UpdateKingStatus(const Players& ranked);

    int _currentKingId = -1;
    Players _shownRankOrder;
};

} // namespace Corvel
