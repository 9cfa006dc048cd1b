#pragma once

#include "gameplay/arena/train/cars/EnemyTrainCar.h"

namespace Corvel {

/// What offline and online trains both do with their cars.
namespace BotTrainUtils {

/// One car after another.
inline void PlayCheer(const IEnemyTrain::CarList& cars) {
    constexpr float Stagger = 0.15f;
    for (std::size_t index = 0; index < cars.size(); ++index) {
        if (cars[index]) {
            cars[index]->PlayCheerleadingSequence(static_cast<float>(index) * Stagger);
        }
    }
}

/// No trail, and a lean that starts the later the further back the car is.
inline void ApplyBaseline(EnemyTrainCar& car, int carIndex) {
    constexpr float TiltDelayPerCar = 0.25f;
    car.SetTrailEnabled(false);
    car.SetTiltConfig({.Enabled = true,
                       .MaxOffsetX = 0.15f,
                       .MaxOffsetY = 0.2f,
                       .MaxRotationY = 50.f,
                       .ActivationDelay = static_cast<float>(carIndex) * TiltDelayPerCar});
}

} // namespace BotTrainUtils

} // namespace Corvel
