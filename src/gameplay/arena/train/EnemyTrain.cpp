/*
 * Manages which cars are in a train, from taking them out of the pool to giving them back. A
 * joining car enters the lists first and loads afterwards, so DestroyTrain can also reach a car
 * that is still loading; only then is it announced and shown. The cars and their enemy data lie in
 * two parallel lists that must change together, at the same index. Cues such as pumping or zone
 * closing are passed on to the cars in train order.
 */
#include "gameplay/arena/train/EnemyTrain.h"

#include "core/logging/VandorLogger.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "gameplay/arena/train/Follower.h"
#include "gameplay/arena/train/cars/EnemyTrainCarsPool.h"
#include "gameplay/match/player/IPlayer.h"
#include "skins/model/SkinModel.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

/// A car that joins in the middle starts this close to the one before it, and then makes room.
constexpr float MinimalSpacing = 0.001f;
constexpr float GapCloseDuration = 0.25f;
constexpr float AddEnemyPunchDelay = 0.25f;

struct TrainSignals {
    Event<Handle<IEnemyTrain>, Handle<EnemyTrainCar>> EnemyAdded;
};

} // namespace

Event<Handle<IEnemyTrain>, Handle<EnemyTrainCar>>& EnemyTrain::EnemyAdded() {
    return Engine::UntilShutdown<TrainSignals>().EnemyAdded;
}

void EnemyTrain::OnWake() {
    _initialWagonTarget = Owner();
    _ownerPlayer = Owner().Get<IPlayer>();
}

void EnemyTrain::OnDispose() {
    DestroyTrain();
}

float EnemyTrain::DistanceBetweenCars() const {
    return Follower::Spacing;
}

std::string_view EnemyTrain::PoolVariant() const {
    return DefaultPoolVariant;
}

int EnemyTrain::IndexOf(const Handle<EnemyTrainCar>& car) const {
    // An empty handle gives -1 even if the list has an empty slot that the search would match.
    const auto found = std::ranges::find(_cars, car);
    return car && found != _cars.end() ? static_cast<int>(found - _cars.begin()) : -1;
}

// The pool

Handle<EnemyTrainCarsPool> EnemyTrain::AvailablePool() const {
    const auto& pool = _trainCarsPool.TryGet();
    return pool && !pool->IsDisposed() ? pool : nullptr;
}

Handle<EnemyTrainCar> EnemyTrain::TakeCar() const {
    const Handle<EnemyTrainCarsPool> pool = AvailablePool();
    if (!pool) {
        VandorLogger::LogWarning(
            "[EnemyTrain] EnemyTrainCarsPool service unavailable (not registered or disposed). Skipping enemy add.",
            LogCategory::Pools);
        return nullptr;
    }
    std::string_view variant = PoolVariant();
    // A missing variant is replaced by the default one. The variable is changed along with it,
    // because the car must later go back under the variant it really came from.
    Handle<EnemyTrainCar> car = pool->Get(variant);
    if (!car && variant != DefaultPoolVariant) {
        VandorLogger::LogWarning(
            fmt::format("[EnemyTrain] Pool variant '{}' missing; falling back to 'Default'.", variant),
            LogCategory::Pools);
        variant = DefaultPoolVariant;
        car = pool->Get(variant);
    }
    if (!car) {
        VandorLogger::LogError(fmt::format("[EnemyTrain] Failed to acquire EnemyTrainCar from pool (variant '{}' and "
                                           "fallback 'Default' both returned null). Skipping enemy add.",
                                           variant),
                               LogCategory::Pools);
        return nullptr;
    }
    car->PoolVariant = variant;
    return car;
}

void EnemyTrain::ReturnCar(const Handle<EnemyTrainCar>& car) const {
    if (!car) {
        return;
    }
    // Without a pool to take it back, the car's node is disposed of instead.
    if (const Handle<EnemyTrainCarsPool> pool = AvailablePool()) {
        pool->Return(car, car->PoolVariant);
    } else {
        DisposeNodeOf(car);
    }
}

// Joining and leaving

void EnemyTrain::AddEnemy(const EnemyTrainData& data) {
    if (!IsDisposed()) {
        AddEnemyAsync(data, /*playWholeTrainFx=*/true, /*skipShowAnimation=*/false).Forget();
    }
}

// The data is taken by value because the coroutine outlives the call: AddEnemy passes a reference
// and does not wait.
Task<> EnemyTrain::AddEnemyAsync(EnemyTrainData data, bool playWholeTrainFx, bool skipShowAnimation) {
    const Handle<EnemyTrainCar> car = TakeCar();
    if (!car) {
        co_return;
    }
    // Compared before the insertion. In a train of three cars, index 1 is in the middle, so the
    // car starts at a spacing of 0.001 and widens over 0.25 seconds; index 3 is the end, and the
    // car starts at the full distance.
    const int index = GetNewCarInsertIndex();
    const bool isInMiddle = index < CarCount();
    InsertCar(*car, data, index);

    // Whatever cancels the load has taken the car out of the train, so there is nothing to roll back.
    const CancellationToken token = _trainOperations.Token();
    co_await car->Init(data, _ownerPlayer, isInMiddle ? MinimalSpacing : DistanceBetweenCars(), token);
    token.ThrowIfCancelled();
    // TryRemoveCar does not cancel the token, so a car may have left during the load without the
    // check above noticing.
    if (IndexOf(car) < 0) {
        co_return;
    }

    if (isInMiddle) {
        car->TweenSpacing(car->GetLocomotionSpacing(DistanceBetweenCars()), GapCloseDuration);
    }
    // The offset depends on the owner's scale and skin at this moment, and is taken anew only when
    // the car that has joined is the first.
    if (_cars.front() == car) {
        CacheOwnerTrainBackOffset();
    }
    EnemyAdded().Raise(this, car);
    if (skipShowAnimation) {
        car->SkipShowAnimation();
    }
    car->OnShow(/*isOnlyCar=*/CarCount() == 1, token).Forget();
    if (playWholeTrainFx) {
        PlayEffectOnEnemyAdded(IndexOf(car), token).Forget();
    }
}

void EnemyTrain::InsertCar(EnemyTrainCar& car, const EnemyTrainData& data, int index) {
    Node& node = car.Owner();
    node.SetParent(GetContainer());
    // The number is the size of the train after joining, not the car's place: the fourth car to
    // join is 04 even at the front.
    node.SetName(fmt::format("TrainEnemy {:02}", CarCount() + 1));
    // The first car starts from what the train hangs from, the others from the car in front.
    // Behind an empty slot the node stays where it is.
    if (index == 0) {
        Follower::UpdatePosition(node, WagonTarget());
    } else if (const Handle<EnemyTrainCar>& front = _cars[index - 1]) {
        Follower::UpdatePosition(node, front->Owner());
    }
    _cars.insert(_cars.begin() + index, car);
    _enemies.insert(_enemies.begin() + index, data);
    _newestCar = car;
    RefreshCarIndices();
}

Task<> EnemyTrain::PlayEffectOnEnemyAdded(int /*insertIndex*/, CancellationToken token) {
    // The list is read after the wait, so cars that left meanwhile are not told, and the others
    // get their present index.
    co_await Delay(AddEnemyPunchDelay, token);
    for (int index = 0; index < CarCount(); ++index) {
        if (_cars[index]) {
            _cars[index]->OnEnemyAdded(index, CarCount());
        }
    }
}

// The handle is a copy, so it stays valid through the erase even if the caller passed an element
// of the car list itself.
bool EnemyTrain::TryRemoveCar(Handle<EnemyTrainCar> car) {
    const int index = IndexOf(car);
    if (index < 0) {
        return false;
    }
    _cars.erase(_cars.begin() + index);
    _enemies.erase(_enemies.begin() + index);
    RefreshCarIndices();
    if (_cars.empty()) {
        // Nothing is recorded without cars, so the next one would be laid along a way long since left.
        _path.Clear();
    }
    ReturnCar(car);
    return true;
}

void EnemyTrain::MoveCarAfter(const Handle<EnemyTrainCar>& car, const Handle<EnemyTrainCar>& afterCar) {
    const int from = IndexOf(car);
    const int to = IndexOf(afterCar) + 1;
    // A target outside the train gives 0. The second test covers a car that is not in the train
    // (-1), one that is already in place and one further ahead, so cars only ever move forward.
    if (to == 0 || from <= to) {
        return;
    }
    // Moving D behind A in A B C D has to = 1 and from = 3, and gives A D B C. The cars in between
    // keep their order.
    std::rotate(_cars.begin() + to, _cars.begin() + from, _cars.begin() + from + 1);
    std::rotate(_enemies.begin() + to, _enemies.begin() + from, _enemies.begin() + from + 1);
}

void EnemyTrain::DestroyTrain() {
    ClearMainTokenSource();
    // Cancels the loads before their cars go back to the pool, so that a load does not carry on
    // with a returned car.
    _trainOperations.Restart();
    _path.Clear();
    _enemies.clear();
    // The list is emptied before the first car is returned, so code that runs during a return
    // finds a train without cars.
    for (const Handle<EnemyTrainCar>& car : std::exchange(_cars, {})) {
        ReturnCar(car);
    }
}

void EnemyTrain::RefreshCarIndices() const {
    for (int index = 0; index < CarCount(); ++index) {
        if (_cars[index]) {
            _cars[index]->Index = index;
        }
    }
}

void EnemyTrain::CacheOwnerTrainBackOffset() {
    _ownerTrainBackOffset = OwnerAnchorBackOffset();
    if (_ownerPlayer) {
        const Handle<SkinModel> skin = _ownerPlayer->GetSkinModel();
        // An anchor offset of 0.5 with a scale of 2 and a skin multiplier of 1.5 gives 1.5.
        // Without a skin the multiplier is 1.
        _ownerTrainBackOffset *= _ownerPlayer->CurrentScale() * (skin ? skin->BotTrainOffsetMultiplier() : 1.f);
    }
}

// Cues

void EnemyTrain::TellCars(void (EnemyTrainCar::*cue)()) const {
    // A car that an earlier cue took out of the train still gets this one, as long as its handle
    // holds.
    for (const Handle<EnemyTrainCar>& car : CarList(_cars)) {
        if (car) {
            std::invoke(cue, *car);
        }
    }
}

void EnemyTrain::PlayPumpAnimation() {
    TellCars(&EnemyTrainCar::OnPump);
}

void EnemyTrain::PlayZoneClosingMedium() {
    TellCars(&EnemyTrainCar::OnZoneClosingMedium);
}

void EnemyTrain::PlayZoneClosingBig() {
    TellCars(&EnemyTrainCar::OnZoneClosingBig);
}

void EnemyTrain::ShowTrainCarTrails() {
    TellCars(&EnemyTrainCar::ShowTrail);
}

void EnemyTrain::HideTrainCarTrails() {
    TellCars(&EnemyTrainCar::HideTrail);
}

} // namespace Corvel
