#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class Player;

/// Spends the train's cars on bursts of speed.
// TODO(gameplay/arena): everything but what the player calls
class EnemyTrainSpeedboostBehavior final : public Object {
public:
    explicit EnemyTrainSpeedboostBehavior(Player&) {}

    void Tick(bool /*blocked*/) {}
    void CaptureRelease() {}
    bool IsBoosting(float /*gracePeriod*/) const { return false; }
    int ConsumedBoosts() const { return 0; }
    void Dispose() {}
};

} // namespace Corvel
