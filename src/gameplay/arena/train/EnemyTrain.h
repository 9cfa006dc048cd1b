#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/object/Event.h"
#include "gameplay/arena/train/IEnemyTrain.h"
#include "gameplay/arena/train/TrainPath.h"

namespace Corvel {

class EnemyTrainCarsPool;

/// One player's train, on that player's node. It records the way that its owner goes and lays its cars along it.
class EnemyTrain : public AsyncBehaviour, public IEnemyTrain {
public:
    /// A car has joined any train, and is about to show itself.
    static Event<Handle<IEnemyTrain>, Handle<EnemyTrainCar>>& EnemyAdded();

    Handle<IPlayer> OwnerPlayer() const final { return _ownerPlayer; }
    bool IsDisposed() const final { return AsyncBehaviour::IsDisposed(); }
    const std::vector<EnemyTrainData>& Enemies() const final { return _enemies; }
    const CarList& Cars() const final { return _cars; }
    int IndexOf(const Handle<EnemyTrainCar>& car) const final;
    Handle<EnemyTrainCar> NewestCar() const final { return _newestCar; }
    float DistanceBetweenCars() const override;

    /// What the train hangs from: its owner, unless a ramp, a tunnel or a power has put in something else.
    const Handle<Node>& InitialWagonTarget() const { return _initialWagonTarget; }
    void SetInitialWagonTarget(Handle<Node> target) { _initialWagonTarget = std::move(target); }

    // Cars: EnemyTrain.cpp
    void AddEnemy(const EnemyTrainData& data) final;
    Task<> AddEnemyAsync(EnemyTrainData data, bool playWholeTrainFx, bool skipShowAnimation) final;
    bool TryRemoveCar(Handle<EnemyTrainCar> car) final;
    void MoveCarAfter(const Handle<EnemyTrainCar>& car, const Handle<EnemyTrainCar>& afterCar) final;
    /// Gives every car back, also those that are still loading.
    void DestroyTrain();

    // Cues
    void PlayPumpAnimation() final;
    void PlayZoneClosingMedium();
    void PlayZoneClosingBig();
    void ShowTrainCarTrails() final;
    void HideTrainCarTrails() final;

    // Following, hiding and showing: EnemyTrain.motion.cpp
    void HideTrain() final;
    /// Every car at once, without a reaction.
    void HideCars();
    void HideFast(float stepSeconds) final;
    void ShowTrain(bool revive) final;
    Vector3 GetPositionAtChainIndex(float chainIndex) const;
    ChainPoint GetPositionAndTangentAtChainIndex(float chainIndex, float tangentEpsilon) const final;

protected:
    void OnWake() override;
    void OnDispose() override;

    /// Empty for the top of the scene.
    virtual Handle<Node> GetContainer() const = 0;
    virtual std::string_view PoolVariant() const;
    virtual int GetNewCarInsertIndex() const { return CarCount(); }
    virtual Task<> PlayEffectOnEnemyAdded(int insertIndex, CancellationToken token);

    /// First in an update of a train with cars, for what the rest of the update reads more than once.
    virtual void PrepareUpdate() {}
    virtual bool FollowWhilePumping() const { return false; }
    virtual float OwnerAnchorBackOffset() const { return 0.5f; }
    virtual Vector3 OwnerForward() const;
    virtual Vector3 GetPathHeadPosition(Vector3 liveAnchor) { return liveAnchor; }
    virtual void UpdateCarSpeeds() {}
    virtual void UpdateCarBendingTargets() {}
    virtual void UpdateCarBending(EnemyTrainCar& /*car*/, Vector3 /*previousCar*/) {}

    int CarCount() const { return static_cast<int>(_cars.size()); }
    /// A little behind what the train hangs from, and on the ground unless the owner is in the air.
    Vector3 GetOwnerTrainAnchor() const { return GetOwnerTrainAnchor(OwnerForward()); }
    Vector3 GetOwnerTrainAnchor(Vector3 ownerForward) const;

private:
    void OnUpdate() final;

    Handle<EnemyTrainCarsPool> AvailablePool() const;
    Handle<EnemyTrainCar> TakeCar() const;
    void ReturnCar(const Handle<EnemyTrainCar>& car) const;
    void InsertCar(EnemyTrainCar& car, const EnemyTrainData& data, int index);
    void RefreshCarIndices() const;
    void CacheOwnerTrainBackOffset();
    /// Over a copy of the list, since a cue may take a car out of the train.
    void TellCars(void (EnemyTrainCar::*cue)()) const;

    const Node& WagonTarget() const;
    void PlaceCars(Vector3 ownerForward);
    float GetChainDistance(float chainIndex) const;
    Task<> HideFastAsync(float stepSeconds, CancellationToken token);
    Task<> RevealOneByOne(CancellationToken token);
    Task<> RevealAtOnce(CancellationToken token);
    /// False for a car that is showing already.
    bool TryRevealCar(int index) const;

    CachedService<EnemyTrainCarsPool> _trainCarsPool;
    Handle<IPlayer> _ownerPlayer;
    Handle<Node> _initialWagonTarget;
    CarList _cars;
    std::vector<EnemyTrainData> _enemies;
    Handle<EnemyTrainCar> _newestCar;
    /// Ends the loading and the showing of every car of the present train.
    CancellationSource _trainOperations;

    TrainPath _path;
    std::vector<float> _spacings;
    std::vector<Vector3> _places;
    float _ownerTrainBackOffset = 0.f;
};

} // namespace Corvel
