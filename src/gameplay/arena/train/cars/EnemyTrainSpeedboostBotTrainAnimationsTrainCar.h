/*
 * Combines the clip-driven car with the shared payment logic, which calls back through PlayFlyIn
 * and OnSpacingTaken for the parts that depend on the kind of car.
 */
#pragma once

#include "gameplay/arena/train/cars/BotTrainAnimationsTrainCar.h"
#include "gameplay/arena/train/cars/SpeedboostCar.h"

namespace Corvel {

/// An animated car that can pay for a boost.
class EnemyTrainSpeedboostBotTrainAnimationsTrainCar final : public BotTrainAnimationsTrainCar, public SpeedboostCar {
public:
    static Ref<EnemyTrainSpeedboostBotTrainAnimationsTrainCar> Build(Node& parent);

    // The car base is constructed before SpeedboostCar, so the reference passed to the latter
    // already points to a built car.
    EnemyTrainSpeedboostBotTrainAnimationsTrainCar(TrainCarParts parts, AnimatedCarParts animated,
                                                   SpeedboostCarEffects effects)
        : BotTrainAnimationsTrainCar(std::move(parts), std::move(animated)), SpeedboostCar(*this, std::move(effects)) {}

    void CleanUp() override;
    Task<> OnShow(bool isOnlyCar, CancellationToken token) override;
    void OnEnemyAdded(int index, int totalElements) override;
    void OnRevive(int index, int totalElements) override;
    void OnOwnerDeath() override;
    void OnPump() override;

private:
    // Nobody waits for the clip: the payment's own sequence decides when the flight ends.
    void PlayFlyIn() override { TryPlayExclusiveAnimation(ExclusiveAnimation::Consume).Forget(); }
    void OnSpacingTaken(bool isTaken) override { SetSpacingAnimationOwned(isTaken); }
    void OnExclusiveFinished(ExclusiveAnimation animation) override;
};

} // namespace Corvel
