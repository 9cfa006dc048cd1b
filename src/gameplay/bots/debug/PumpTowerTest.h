#pragma once

#include "engine/object/Object.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace Corvel {

class ColorPumpItemBase;
class IPlayer;
class Player;
class SpawnManager;
class ZoneManager;

/// Sends the bots walking to the pump towers, one to each, and gives them their own minds back afterwards.
class PumpTowerTest final : public Object {
public:
    void Listen();
    /// Ends the last run first.
    void StartAfter(float seconds);
    void RestoreAllForcedWalks();

private:
    struct ForcedWalk {
        Handle<Player> Bot;
        Handle<ColorPumpItemBase> Tower;
        bool IsPumping = false;
    };

    /// Every bot that has a mind with every unused tower, the closest pairs first.
    static std::vector<ForcedWalk> PairsNearestFirst(const SpawnManager& items, const ZoneManager& roster);
    void RedirectBotsToPumpTowers();
    void OnTowerUsed(const Handle<ColorPumpItemBase>& tower, const Handle<IPlayer>& user);
    void Restore(const std::function<bool(const ForcedWalk&)>& isOver);

    std::vector<ForcedWalk> _walks;
    /// Runs to the start, and then to the time limit.
    Tween _timer;
};

} // namespace Corvel
