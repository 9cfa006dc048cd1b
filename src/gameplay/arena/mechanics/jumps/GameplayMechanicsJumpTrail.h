#pragma once

#include "engine/math/Vector.h"

#include <vector>

namespace Corvel {

class Player;

/// The loops that a player closes in the air or underground, by passing its own zone. They count when it arrives.
class GameplayMechanicsJumpTrail {
public:
    void BeginJump(const Player& player);
    /// On each entry into the own zone, puts the open trail aside as a loop.
    void RecordCompletedLoopContacts(Player& player);
    /// Captures them in their order.
    void CloseRecordedLoops(Player& player);
    void Clear() { _completedLoops.clear(); }

    /// Brings the drawn trail and the effects' stencil back in step with the player.
    static void RefreshPresentation(Player& player);

private:
    struct RecordedLoop {
        std::vector<Vector2> Points;
        std::vector<Vector2> Returns;
        bool AtEdge = false;
    };

    static RecordedLoop TakeOpenTrail(Player& player);
    static void Close(Player& player, RecordedLoop& loop);

    std::vector<RecordedLoop> _completedLoops;
    bool _wasInOwnZone = false;
};

} // namespace Corvel
