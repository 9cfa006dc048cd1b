/*
 * Moves the cars along the way their owner has gone, and hides or reveals them. An update records
 * the owner's anchor in the path, turns the cars' spacings into places on it and moves the cars
 * from front to back. The same spacings give the distance of any chain index, whole or fractional.
 * Timed hiding and showing run on the token of the main source, which the immediate hides clear
 * first.
 */
#include "gameplay/arena/train/EnemyTrain.h"

#include "engine/scene/Node.h"
#include "gameplay/arena/train/Follower.h"
#include "gameplay/arena/train/cars/EnemyTrainCar.h"
#include "gameplay/match/player/IPlayer.h"

namespace Corvel {

namespace {

constexpr float ReviveAnimStep = 0.15f;
constexpr float TrailRevealDelay = 0.2f;
constexpr float MinHideStep = 0.001f;

/// Whether a node and all above it are at rest at the world's origin: then a place or a turn in the world is the same
/// numbers in the node.
bool IsWorldFrame(const Node* node) {
    // No node at all gives true, so a car at the top of the scene counts as being in the world's
    // frame. The comparisons are exact: the smallest offset gives false.
    for (; node; node = node->Parent()) {
        if (node->LocalPosition() != Vector3(0.f) || node->LocalRotation() != Quaternion(1.f, 0.f, 0.f, 0.f) ||
            node->LocalScale() != Vector3(1.f)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Following

const Node& EnemyTrain::WagonTarget() const {
    return _initialWagonTarget ? *_initialWagonTarget : Owner();
}

Vector3 EnemyTrain::OwnerForward() const {
    // The ground is the XY plane and z is height, so a node's up axis is the direction it faces.
    return Owner().Up();
}

Vector3 EnemyTrain::GetOwnerTrainAnchor(Vector3 ownerForward) const {
    const Vector3 anchor = WagonTarget().Position() - ownerForward * _ownerTrainBackOffset;
    // On the ground the height is replaced by the train's own. With a target at (0, 10), a forward
    // of (0, 1) and an offset of 0.5, the anchor is (0, 9.5) at TrainZOffset. In a jump the
    // target's height is kept.
    return _ownerPlayer && _ownerPlayer->IsJumping() ? anchor : ToVector3(ToVector2(anchor), Follower::TrainZOffset);
}

void EnemyTrain::OnUpdate() {
    if (_cars.empty()) {
        return;
    }
    PrepareUpdate();
    const bool isPumping = _ownerPlayer && _ownerPlayer->IsPumping();
    if (isPumping && !FollowWhilePumping()) {
        return;
    }
    // Nothing that the update does turns the owner.
    const Vector3 forward = OwnerForward();
    // A pumping owner adds nothing to the path, but an empty path gets one point even then, so
    // that there is something to lay the cars along.
    if (!isPumping || _path.IsEmpty()) {
        _path.Record(GetPathHeadPosition(GetOwnerTrainAnchor(forward)), CarCount());
    }
    // Speeds and bending targets come before the placing, which reads the spacings and bends the
    // cars.
    UpdateCarSpeeds();
    UpdateCarBendingTargets();
    PlaceCars(forward);
}

void EnemyTrain::PlaceCars(Vector3 ownerForward) {
    _spacings.clear();
    for (const Handle<EnemyTrainCar>& car : _cars) {
        // An empty slot takes no room but keeps its entry, so that an index means the same car in
        // all three lists.
        _spacings.push_back(car ? car->DistanceFromPreviousCar : 0.f);
    }
    _path.Lay(_spacings, ownerForward, _places);

    // The cars share their parent: whether it is at rest is asked once for the train, not in every car's move.
    const Node* frame = nullptr;
    bool frameIsWorld = false;
    Vector3 previous = WagonTarget().Position();
    for (int index = 0; index < CarCount(); ++index) {
        if (EnemyTrainCar* car = _cars[index].Get()) {
            // The index test makes the first car ask even without a parent, since null is also
            // what frame starts with.
            if (const Node* parent = car->Owner().Parent(); parent != frame || index == 0) {
                frame = parent;
                frameIsWorld = IsWorldFrame(parent);
            }
            car->MoveTowards(_places[index], previous, frameIsWorld);
            UpdateCarBending(*car, previous);
            // Read after the move, so the next car is guided by where this one really is and not
            // by its intended place.
            previous = car->Position();
        }
    }
}

float EnemyTrain::GetChainDistance(float chainIndex) const {
    float distance = 0.f;
    // Index 0 is the first car, and -1 is the head of the path at distance 0. With spacings of
    // 0.8, 1 and 1.2, index 1.5 gives 0.8 + 1 + half of 1.2 = 2.4. Beyond the last car the default
    // distance is used.
    for (int index = 0; static_cast<float>(index) < chainIndex + 1.f; ++index) {
        const bool exists = index < CarCount() && _cars[index];
        const float spacing = exists ? _cars[index]->DistanceFromPreviousCar : DistanceBetweenCars();
        distance += spacing * std::min(chainIndex + 1.f - static_cast<float>(index), 1.f);
    }
    return distance;
}

Vector3 EnemyTrain::GetPositionAtChainIndex(float chainIndex) const {
    return _path.IsEmpty() ? WagonTarget().Position() : _path.PointAt(GetChainDistance(chainIndex));
}

ChainPoint EnemyTrain::GetPositionAndTangentAtChainIndex(float chainIndex, float tangentEpsilon) const {
    const Vector3 position = GetPositionAtChainIndex(chainIndex);
    // The tangent is a plain difference, not normalised. A positive epsilon makes it point towards
    // the tail, and an empty path makes it zero.
    return {position, GetPositionAtChainIndex(chainIndex + tangentEpsilon) - position};
}

// Hiding

void EnemyTrain::HideTrain() {
    ClearMainTokenSource();
    TellCars(&EnemyTrainCar::OnOwnerDeath);
}

void EnemyTrain::HideCars() {
    ClearMainTokenSource();
    TellCars(&EnemyTrainCar::Hide);
}

void EnemyTrain::HideFast(float stepSeconds) {
    if (!_cars.empty()) {
        // A step of zero or less becomes 0.001 seconds. The cars vanish from the tail forward.
        HideFastAsync(std::max(stepSeconds, MinHideStep), InitMainTokenSource()).Forget();
    }
}

Task<> EnemyTrain::HideFastAsync(float stepSeconds, CancellationToken token) {
    // A copy, and a check of each car: one may be spent, and even join another train, during a wait.
    for (const Handle<EnemyTrainCar>& car : CarList(_cars.rbegin(), _cars.rend())) {
        if (IndexOf(car) >= 0) {
            car->Hide();
            co_await Delay(stepSeconds, token);
        }
    }
}

// Showing

void EnemyTrain::ShowTrain(bool revive) {
    if (_cars.empty()) {
        return;
    }
    if (revive) {
        // The index of the last car gives the length of the whole train: three cars with a spacing
        // of 1 need 3. The path is then relaid straight behind the owner, so revived cars do not
        // appear along the old way.
        const float length = GetChainDistance(static_cast<float>(CarCount() - 1));
        _path.ResetBehind(GetOwnerTrainAnchor(), OwnerForward(), length);
        RevealOneByOne(InitMainTokenSource()).Forget();
    } else {
        RevealAtOnce(InitMainTokenSource()).Forget();
    }
}

Task<> EnemyTrain::RevealOneByOne(CancellationToken token) {
    for (const Handle<EnemyTrainCar>& car : CarList(_cars)) {
        co_await Delay(ReviveAnimStep, token);
        // The car may have left the train during the wait, or be showing already; then it gets
        // neither trail nor revival cue.
        if (const int index = IndexOf(car); index >= 0 && TryRevealCar(index)) {
            car->ShowTrail();
            car->OnRevive(0, CarCount());
        }
    }
}

Task<> EnemyTrain::RevealAtOnce(CancellationToken token) {
    for (int index = 0; index < CarCount(); ++index) {
        TryRevealCar(index);
    }
    // Trails follow 0.2 seconds after the cars have been put in place, also for cars that were
    // active before.
    co_await Delay(TrailRevealDelay, token);
    ShowTrainCarTrails();
}

bool EnemyTrain::TryRevealCar(int index) const {
    const Handle<EnemyTrainCar>& car = _cars[index];
    if (!car || car->Owner().ActiveSelf()) {
        return false;
    }
    // The first car is placed from the owner's anchor and the others from the car in front, so
    // callers must reveal from front to back.
    if (index == 0) {
        const Vector2 offset = -ToVector2(OwnerForward()) * car->DistanceFromPreviousCar;
        Follower::Place(car->Owner(), ToVector2(GetOwnerTrainAnchor()), offset);
    } else if (const Handle<EnemyTrainCar>& front = _cars[index - 1]) {
        Follower::InitPosition(car->Owner(), front->Owner());
    }
    // Activated last, so that the car is already in place when it appears.
    car->SetActive(true);
    return true;
}

} // namespace Corvel
