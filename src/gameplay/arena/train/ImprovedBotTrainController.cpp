/*
 * Turns match events into animations of the local player's cars. Added cars are gathered in
 * _activeCars in the order they joined; a kill makes them cheer, and the pulses and the end of the
 * local player's pump tower run along them as a wave. The list is pruned before it is used,
 * because cars can leave a train without an event reaching this class.
 */
#include "gameplay/arena/train/ImprovedBotTrainController.h"

#include "core/signals/EventBus.h"
#include "engine/scene/Node.h"
#include "gameplay/arena/train/EnemyTrain.h"
#include "gameplay/arena/train/cars/BotTrainUtils.h"
#include "gameplay/arena/train/cars/EnemyTrainCar.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/player/IPlayer.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float PumpStagger = 0.05f;

} // namespace

void ImprovedBotTrainController::OnServiceInitialize() {
    EnemyTrain::EnemyAdded().Subscribe(this, &ImprovedBotTrainController::OnEnemyAdded);
    EventBus::LocalPlayerKilledOtherPlayer.Subscribe(this, &ImprovedBotTrainController::OnLocalPlayerKilledOtherPlayer);
    EventBus::GameFinishedAllModes.Subscribe(this, &ImprovedBotTrainController::OnGameFinished);
    EventBus::PumpTowerUsed.Subscribe(this, &ImprovedBotTrainController::OnPumpTowerUsed);
    EventBus::PumpTowerPulse.Subscribe(this, &ImprovedBotTrainController::OnPumpTowerPulse);
    EventBus::PumpTowerFinished.Subscribe(this, &ImprovedBotTrainController::OnPumpTowerFinished);
}

// Each subscription made in OnServiceInitialize needs its counterpart here, or an event could
// still call this object after its disposal.
void ImprovedBotTrainController::OnDispose() {
    EnemyTrain::EnemyAdded().UnsubscribeAll(this);
    EventBus::LocalPlayerKilledOtherPlayer.UnsubscribeAll(this);
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
    EventBus::PumpTowerUsed.UnsubscribeAll(this);
    EventBus::PumpTowerPulse.UnsubscribeAll(this);
    EventBus::PumpTowerFinished.UnsubscribeAll(this);
    _activeCars.clear();
}

bool ImprovedBotTrainController::IsImprovedTrainMode() const {
    // Without a game manager the mode is None, and the handlers that ask for the mode do nothing.
    const GameMode mode = _gameManager.TryGet() ? _gameManager->CurrentGameMode() : GameMode::None;
    return mode == GameMode::Default || mode == GameMode::TeamBattle;
}

void ImprovedBotTrainController::PruneStaleCars() {
    // A car that was spent may be showing again, in a bot's train.
    std::erase_if(_activeCars, [](const Handle<EnemyTrainCar>& car) {
        // The handle is tested first because the other two tests go through it. Once dropped, a
        // car returns to the list only through OnEnemyAdded.
        return !car || !car->Owner().ActiveInHierarchy() || !car->IsLocalOwner();
    });
}

void ImprovedBotTrainController::PlayStaggered(void (EnemyTrainCar::*animation)(float)) {
    // Pruning makes every handle in the loop valid and closes the gaps in the wave: the third
    // remaining car starts with a delay of 0.1.
    PruneStaleCars();
    for (std::size_t index = 0; index < _activeCars.size(); ++index) {
        std::invoke(animation, *_activeCars[index], static_cast<float>(index) * PumpStagger);
    }
}

void ImprovedBotTrainController::OnEnemyAdded(const Handle<IEnemyTrain>& train, const Handle<EnemyTrainCar>& car) {
    if (!train || !car || !IsImprovedTrainMode()) {
        return;
    }
    // The number comes from the train's length, not from the car's place: the fourth car gets 3
    // even when it was inserted further forward.
    BotTrainUtils::ApplyBaseline(*car, static_cast<int>(train->Cars().size()) - 1);
    if (car->IsLocalOwner()) {
        PruneStaleCars();
        // A car that joins again may still be listed from before. Removing it first keeps it in
        // the list once, now at the end.
        std::erase(_activeCars, car);
        _activeCars.push_back(car);
    }
}

void ImprovedBotTrainController::OnLocalPlayerKilledOtherPlayer(const Handle<IPlayer>&) {
    if (IsImprovedTrainMode()) {
        PruneStaleCars();
        BotTrainUtils::PlayCheer(_activeCars);
    }
}

void ImprovedBotTrainController::OnPumpTowerUsed(const Handle<ColorPumpItemBase>& tower,
                                                 const Handle<IPlayer>& player) {
    if (player && player->IsLocalPlayer() && IsImprovedTrainMode()) {
        _localPumpTower = tower;
    }
}

void ImprovedBotTrainController::OnPumpTowerPulse(const Handle<ColorPumpItemBase>& tower, const Handle<IPlayer>&) {
    // The tower is tested on its own because an empty handle would match an empty _localPumpTower.
    // The mode needs no test, as the tower is only remembered in an improved mode.
    if (tower && tower == _localPumpTower) {
        PlayStaggered(&EnemyTrainCar::PlayPumpPulseAnimation);
    }
}

void ImprovedBotTrainController::OnPumpTowerFinished(const Handle<ColorPumpItemBase>& tower) {
    if (tower && tower == _localPumpTower) {
        // Forgetting the tower makes any further pulse or finish from it do nothing.
        _localPumpTower.Reset();
        PlayStaggered(&EnemyTrainCar::PlayPumpFinishAnimation);
    }
}

void ImprovedBotTrainController::OnGameFinished(GameMode) {
    _activeCars.clear();
    _localPumpTower.Reset();
}

} // namespace Corvel
