/*
 * Combines the tween-driven car with the shared payment logic, and overrides the reactions that
 * must not interrupt a flight.
 */
#pragma once

#include "gameplay/arena/train/cars/EnemyTrainCar.h"
#include "gameplay/arena/train/cars/SpeedboostCar.h"

namespace Corvel {

/// A plain car that can pay for a boost.
class EnemyTrainSpeedboostTrainCar final : public EnemyTrainCar, public SpeedboostCar {
public:
    static Ref<EnemyTrainSpeedboostTrainCar> Build(Node& parent);

    // SpeedboostCar keeps a reference to the car base, which is constructed first.
    EnemyTrainSpeedboostTrainCar(TrainCarParts parts, SpeedboostCarEffects effects)
        : EnemyTrainCar(std::move(parts)), SpeedboostCar(*this, std::move(effects)) {}

    void CleanUp() override;
    Task<> OnShow(bool isOnlyCar, CancellationToken token) override;
    void OnEnemyAdded(int index, int totalElements) override;
    void OnRevive(int index, int totalElements) override;
    void OnOwnerDeath() override;
    void PlayCheerleadingSequence(float startDelay) override;

private:
    void PlayFlyIn() override;
    // Also carries the shadow's fade during a payment.
    void UpdateTilt(float currentZRotation) override;
    /// 0 is the shadow at rest.
    void FadeShadow(float progress) const;

    // The alpha that the shadow has at progress 0 and fades from.
    float _shadowAlpha = 1.f;
};

} // namespace Corvel
