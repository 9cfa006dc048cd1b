/*
 * Joins the boost payment to a car driven by animation clips. While a payment runs, reactions to
 * added enemies, revives and pumps are dropped, so that they cannot disturb the flight. The idle
 * effect waits for the spawn clip to finish, or starts straight after showing when that clip is
 * skipped.
 */
#include "gameplay/arena/train/cars/EnemyTrainSpeedboostBotTrainAnimationsTrainCar.h"

namespace Corvel {

void EnemyTrainSpeedboostBotTrainAnimationsTrainCar::CleanUp() {
    ResetPayment();
    BotTrainAnimationsTrainCar::CleanUp();
}

Task<> EnemyTrainSpeedboostBotTrainAnimationsTrainCar::OnShow(bool isOnlyCar, CancellationToken token) {
    // The effects take their colours before the wait, as the spawn clip may finish and start the
    // idle effect during it.
    InitializeVfx();
    co_await BotTrainAnimationsTrainCar::OnShow(isOnlyCar, token);
    // A stolen car has no spawn clip to wait for.
    if (SkipsShowAnimation()) {
        PlayExpendIdle();
    }
}

void EnemyTrainSpeedboostBotTrainAnimationsTrainCar::OnExclusiveFinished(ExclusiveAnimation animation) {
    BotTrainAnimationsTrainCar::OnExclusiveFinished(animation);
    if (animation == ExclusiveAnimation::Spawn) {
        PlayExpendIdle();
    }
}

void EnemyTrainSpeedboostBotTrainAnimationsTrainCar::OnEnemyAdded(int index, int totalElements) {
    if (!IsConsuming()) {
        BotTrainAnimationsTrainCar::OnEnemyAdded(index, totalElements);
    }
}

void EnemyTrainSpeedboostBotTrainAnimationsTrainCar::OnRevive(int index, int totalElements) {
    if (!IsConsuming()) {
        BotTrainAnimationsTrainCar::OnRevive(index, totalElements);
    }
}

void EnemyTrainSpeedboostBotTrainAnimationsTrainCar::OnOwnerDeath() {
    // The owner's death cuts the flight short: the pending callback runs now instead of at its
    // timer.
    if (IsConsuming()) {
        CompleteConsume();
    } else {
        BotTrainAnimationsTrainCar::OnOwnerDeath();
    }
}

void EnemyTrainSpeedboostBotTrainAnimationsTrainCar::OnPump() {
    if (!IsConsuming()) {
        BotTrainAnimationsTrainCar::OnPump();
    }
}

} // namespace Corvel
