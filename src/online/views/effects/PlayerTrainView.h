#pragma once

#include "online/views/kit/EntityView.h"

namespace Corvel {
class EnemyTrainCar;
class IEnemyTrain;
} // namespace Corvel

namespace Corvel::Online {

class LockstepEnemyTrain;

/// Gives the killer a car for each player that it has defeated in the online match.
class PlayerTrainView final : public EntityViewComponent {
public:
    explicit PlayerTrainView(Handle<LockstepEnemyTrain> train) : _train(std::move(train)) {}

    const Handle<LockstepEnemyTrain>& Train() const { return _train; }

    void OnActivate(const Simulation::Frame& frame) override;
    void OnDeactivate() override;

private:
    void OnDestroy() override;
    void OnEnemyAdded(const Handle<IEnemyTrain>& train, const Handle<EnemyTrainCar>& car);
    void OnPlayerDeath(Simulation::Entity player, Simulation::Entity killer);

    Handle<LockstepEnemyTrain> _train;
    bool _isLocal = false;
    bool _listensToCars = false;
};

} // namespace Corvel::Online
