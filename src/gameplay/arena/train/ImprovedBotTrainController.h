#pragma once

#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "core/signals/GameMode.h"
#include "gameplay/arena/train/IEnemyTrain.h"

namespace Corvel {

class ColorPumpItemBase;
class GameManager;

/// Gives every car of an offline match its tilt, and has the local player's cars cheer its kills and dance at its
/// towers.
class ImprovedBotTrainController final : public AsyncService {
public:
    void OnServiceInitialize() override;

private:
    void OnDispose() override;

    void OnEnemyAdded(const Handle<IEnemyTrain>& train, const Handle<EnemyTrainCar>& car);
    void OnLocalPlayerKilledOtherPlayer(const Handle<IPlayer>& player);
    void OnPumpTowerUsed(const Handle<ColorPumpItemBase>& tower, const Handle<IPlayer>& player);
    void OnPumpTowerPulse(const Handle<ColorPumpItemBase>& tower, const Handle<IPlayer>& player);
    void OnPumpTowerFinished(const Handle<ColorPumpItemBase>& tower);
    void OnGameFinished(GameMode mode);

    bool IsImprovedTrainMode() const;
    void PruneStaleCars();
    void PlayStaggered(void (EnemyTrainCar::*animation)(float startDelay));

    CachedService<GameManager> _gameManager;
    /// The local player's, in the order in which they joined.
    IEnemyTrain::CarList _activeCars;
    Handle<ColorPumpItemBase> _localPumpTower;
};

} // namespace Corvel
