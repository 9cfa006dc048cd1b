#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "meta/bonus/BonusGamePrizeType.h"

namespace Corvel {

class BonusGamePrize;
class BonusGameSpawnManager;
class BonusGameV2DataModel;
class Node;

/// The magnet and the multiplier of the bonus round.
// TODO(meta/bonus/powerups): loading and spawning the pickups, the magnet's pull, the multiplier's wave, their icons
// and the debugger; until then the round runs as it does with power-ups switched off.
class BonusGamePowerUpsController final : public Object {
public:
    static bool IsEnabled() { return false; }

    void Initialize(BonusGameSpawnManager& /*spawnManager*/, BonusGameV2DataModel& /*dataModel*/) {}
    void OnGameStart() {}
    void OnBonusGameStart(Node& /*player*/, int /*matchCount*/) {}
    void OnPrizeCollected(const BonusGamePrize& /*prize*/, BonusGamePrizeType /*type*/, int /*matchCount*/,
                          Vector3 /*position*/) {}
    void SetPaused(bool /*paused*/) {}
    void FinishEffects() {}
    void CancelEffects() {}
    void OnBonusGameEnd() {}
};

} // namespace Corvel
