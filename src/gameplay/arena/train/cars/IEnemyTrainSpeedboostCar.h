#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class EnemyTrainCar;

/// A car that can pay for a burst of speed.
class IEnemyTrainSpeedboostCar {
public:
    virtual bool IsAvailable() const = 0;

    // Paying by leaving the train
    /// The spacing that it closes to, while it flies in.
    virtual float ConsumeSpacingTarget() const = 0;
    virtual void MarkUnavailable() = 0;
    /// Flies into the car ahead, or into the owner if there is none, and then calls back once.
    virtual void Consume(const Handle<EnemyTrainCar>& frontCar, Action onFlewIn) = 0;
    /// The car ahead has begun to fly in: this one stays behind, and then closes up.
    virtual void FollowConsumeSpacing(const EnemyTrainCar& frontCar) = 0;
    virtual void OnFrontRemoved(float removedSpacing, float targetSpacing) = 0;

    // Paying by being used up
    virtual void SetUsed() = 0;
    virtual void PlayChainPulse() = 0;

protected:
    ~IEnemyTrainSpeedboostCar() = default;
};

} // namespace Corvel
