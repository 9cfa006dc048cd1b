/*
 * Fits the base train to its owner: it picks the car variant and the place of a new car, and feeds
 * the cars their speed, a steady path head and the opponents used for bending. PrepareUpdate
 * samples the feature switches that the later steps of an update read, so it has to come before
 * them. Bending takes two steps: the targets are collected once for the whole train, then handed
 * to one car at a time.
 */
#include "gameplay/arena/train/GameplayTrain.h"

#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/edge/IceRailRide.h"
#include "gameplay/arena/train/BotTrainAnimationsConfig.h"
#include "gameplay/arena/train/EnemyTrainSpeedboostBehavior.h"
#include "gameplay/arena/train/cars/EnemyTrainCarsPool.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"

#include <cmath>

namespace Corvel {

namespace {

constexpr float MinOwnerMoveSq = 0.0001f;
// Speed multipliers. The gap between the two keeps the cars from flickering at the limit.
constexpr float AccelerationStartThreshold = 1.1f;
constexpr float AccelerationEndThreshold = 1.09f;

} // namespace

void GameplayTrain::OnWake() {
    EnemyTrain::OnWake();
    _ownerBase = OwnerPlayer().As<PlayerBase>();
    _ownerGeneric = OwnerPlayer().As<GenericPlayer>();
}

void GameplayTrain::PrepareUpdate() {
    const auto& feature = FeatureManager::Configuration().BotTrainAnimations;
    _update.Animated = UseBotTrainAnimations();
    // Bending does not look at the owner, so a bot's train can bend even while ApplyToBots keeps
    // it from being animated.
    _update.Bending = feature.IsEnabled() && feature.Config().CarBendingEnabled;
}

bool GameplayTrain::UseBotTrainAnimations() const {
    const auto& feature = FeatureManager::Configuration().BotTrainAnimations;
    const Handle<IPlayer> owner = OwnerPlayer();
    return feature.IsEnabled() && owner && (owner->IsLocalPlayer() || feature.Config().ApplyToBots);
}

bool GameplayTrain::HasSpeedboost() const {
    return OwnerPlayer() && OwnerPlayer()->IsEnemyTrainSpeedboostEnabled();
}

bool GameplayTrain::IsOwnerStoppedAtEdge() const {
    // A rider on the ice rail is at the edge too, but still moving, so it does not count as
    // stopped.
    return _ownerGeneric && _ownerGeneric->IsAtEdge() && !_ownerGeneric->GetIceRailRide().IsRiding();
}

Handle<Node> GameplayTrain::GetContainer() const {
    return ServiceController::Get<GameplayContainerController>()->GetContainer(ContainerEnum::Train);
}

std::string_view GameplayTrain::PoolVariant() const {
    return UseBotTrainAnimations() ? EnemyTrainCarsPool::AnimatedVariant : DefaultPoolVariant;
}

int GameplayTrain::GetNewCarInsertIndex() const {
    return HasSpeedboost() ? EnemyTrainSpeedboostBehavior::GetNewCarInsertIndex(Cars()) : CarCount();
}

Task<> GameplayTrain::PlayEffectOnEnemyAdded(int insertIndex, CancellationToken token) {
    if (!UseBotTrainAnimations()) {
        return EnemyTrain::PlayEffectOnEnemyAdded(insertIndex, token);
    }
    Cars()[insertIndex]->PlaySpawnVfx();
    // Only the cars in front of the new one react. With insertIndex 3, cars 0, 1 and 2 are each
    // told their own index and a count of 4.
    for (int index = 0; index < insertIndex; ++index) {
        if (Cars()[index]) {
            Cars()[index]->OnEnemyAdded(index, insertIndex + 1);
        }
    }
    return {};
}

Vector3 GameplayTrain::GetPathHeadPosition(Vector3 liveAnchor) {
    if (!_update.Animated) {
        // This leaves _pathHead as it was, since only animated trains hold their head.
        return liveAnchor;
    }
    // An owner that turns on the spot must not swing its train around.
    const Vector3 ownerPosition = OwnerPlayer()->Transform().Position();
    const bool isRedirected = InitialWagonTarget() && InitialWagonTarget() != &Owner();
    // The head holds while the owner has moved no more than 0.01 since the previous call, the root
    // of MinOwnerMoveSq. A first car that is aimed at something other than the owner always gets
    // the live anchor.
    const bool holds =
        _pathHead && !isRedirected && SqrDistance(_pathHead->OwnerPosition, ownerPosition) <= MinOwnerMoveSq;
    _pathHead = {holds ? _pathHead->Position : liveAnchor, ownerPosition};
    return _pathHead->Position;
}

void GameplayTrain::UpdateCarSpeeds() {
    if (!_update.Animated) {
        return;
    }
    const Handle<PlayerBase>& owner = _ownerBase;
    // A pumping owner, or one without a speed model, counts as multiplier 1, which clears all
    // three speed flags.
    const float multiplier = owner->SpeedModel() && !owner->IsPumping() ? owner->SpeedModel()->LinearMultiplier() : 1.f;
    // At 1.095 the end flag is set but the start flag is not.
    const TrainSpeedSnapshot snapshot{.HasSpeed = multiplier > 1.f,
                                      .HasSpeedAboveStartThreshold = multiplier > AccelerationStartThreshold,
                                      .HasSpeedAboveEndThreshold = multiplier > AccelerationEndThreshold,
                                      .IsAtEdge = owner->IsAtEdge(),
                                      .IsStoppedAtEdge = IsOwnerStoppedAtEdge()};
    for (const Handle<EnemyTrainCar>& car : Cars()) {
        if (car) {
            car->UpdateSpeed(snapshot);
        }
    }
}

float GameplayTrain::ReachFrom(Vector3 anchor) const {
    float farthestSq = 0.f;
    for (const Handle<EnemyTrainCar>& car : Cars()) {
        farthestSq = std::max(farthestSq, car ? SqrDistance(car->Position(), anchor) : 0.f);
    }
    // An opponent beyond this distance from the anchor is more than BendingRadius away from every
    // car, so it can be skipped without testing each one. With no cars, the reach is the radius
    // alone.
    return std::sqrt(farthestSq) + EnemyTrainCar::BendingRadius;
}

void GameplayTrain::UpdateCarBendingTargets() {
    // Cleared before the early exit, so that targets of an earlier frame cannot go on bending the
    // cars.
    _bendingTargets.clear();
    if (!_update.Bending || !OwnerPlayer() || !_zoneManager.TryGet()) {
        return;
    }
    const Vector3 anchor = GetOwnerTrainAnchor();
    const float reach = ReachFrom(anchor);
    for (const Handle<Player>& player : _zoneManager->Players()) {
        const bool isOpponent =
            player && player->ID() != OwnerPlayer()->ID() && !player->IsDead() && !player->IsPumping();
        if (isOpponent && Distance(player->Position(), anchor) < reach) {
            _bendingTargets.push_back(player->Position2D());
        }
    }
}

void GameplayTrain::UpdateCarBending(EnemyTrainCar& car, Vector3 previousCar) {
    if (!_bendingTargets.empty()) {
        car.UpdateBending(previousCar, _bendingTargets);
    }
}

} // namespace Corvel
