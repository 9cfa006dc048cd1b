#pragma once

#include "engine/async/Task.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <string>
#include <vector>

namespace Corvel {

class EnemyTrainCar;
class IPlayer;
class SkinModel;

/// What a defeated player looked like.
struct EnemyTrainData {
    Handle<SkinModel> Skin;
    std::string OutfitId;
    Vector3 InitialScale{1.f};
    Color TrailColor;

    bool operator==(const EnemyTrainData&) const = default;
};

/// A place on a train's path.
struct ChainPoint {
    Vector3 Position{};
    /// Toward the tail, and of no particular length.
    Vector3 Tangent{};
};

/// The cars that follow a player, one for each of its victims.
class IEnemyTrain {
public:
    using CarList = std::vector<Handle<EnemyTrainCar>>;

    virtual Handle<IPlayer> OwnerPlayer() const = 0;
    virtual bool IsDisposed() const = 0;
    /// Both lists run from the front to the back.
    virtual const std::vector<EnemyTrainData>& Enemies() const = 0;
    virtual const CarList& Cars() const = 0;
    /// -1 for a car that is not in the train.
    virtual int IndexOf(const Handle<EnemyTrainCar>& car) const = 0;
    /// The car that joined last, wherever it was put.
    virtual Handle<EnemyTrainCar> NewestCar() const = 0;
    virtual float DistanceBetweenCars() const = 0;

    virtual void AddEnemy(const EnemyTrainData& data) = 0;
    /// The car is in the train when this returns, and shows once its skin has loaded.
    virtual Task<> AddEnemyAsync(EnemyTrainData data, bool playWholeTrainFx, bool skipShowAnimation) = 0;
    virtual bool TryRemoveCar(Handle<EnemyTrainCar> car) = 0;
    /// Brings a car forward. The cars keep their numbers until one joins or leaves.
    virtual void MoveCarAfter(const Handle<EnemyTrainCar>& car, const Handle<EnemyTrainCar>& afterCar) = 0;

    /// The cars stay in the train.
    virtual void HideTrain() = 0;
    /// After a revive the cars come back one by one; otherwise all at once.
    virtual void ShowTrain(bool revive) = 0;
    /// One car at a time, from the tail.
    virtual void HideFast(float stepSeconds) = 0;
    void RevealAfterHide() { ShowTrain(/*revive=*/false); }
    virtual void PlayPumpAnimation() = 0;
    virtual void ShowTrainCarTrails() = 0;
    virtual void HideTrainCarTrails() = 0;

    /// A chain index counts cars: -1 is the head of the path, 0 the first car, and a fraction lies between two.
    virtual ChainPoint GetPositionAndTangentAtChainIndex(float chainIndex, float tangentEpsilon) const = 0;

protected:
    ~IEnemyTrain() = default;
};

} // namespace Corvel
