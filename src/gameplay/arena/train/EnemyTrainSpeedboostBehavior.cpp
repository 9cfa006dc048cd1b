/*
 * Turns a key press or a swipe into a speed boost that a train car pays for. CaptureRelease keeps
 * the latest request, and Tick uses it up: it checks the cooldown and the gesture, then has a car
 * pay, and only then commits the boost. Depending on the configuration, the payer stays in the
 * train as spent, or is consumed and removed after a delay. Times are unscaled, so slow motion
 * does not stretch the boost or its cooldown.
 */
#include "gameplay/arena/train/EnemyTrainSpeedboostBehavior.h"

#include "appservices/haptics/AbstractHapticController.h"
#include "core/signals/EventBus.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/train/EnemyTrainSpeedboostConfig.h"
#include "gameplay/arena/train/cars/EnemyTrainCar.h"
#include "gameplay/arena/train/cars/IEnemyTrainSpeedboostCar.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "sdk/analytics/GameplayTrackingHelper.h"
#include "skins/view/SkinView.h"

#include <algorithm>

namespace Corvel {

namespace {

/// A swipe also moves the joystick; a turn this small is taken for that.
constexpr float MaxHeadingNudgeDegrees = 10.f;

constexpr float StretchOutSeconds = 0.09f;
constexpr float StretchBackSeconds = 0.21f;
constexpr Vector3 Stretch{1.f, 0.85f, 1.2f};

constexpr float ChainPulseInterval = 0.12f;
constexpr float ChainPulseDurationCap = 0.5f;

const EnemyTrainSpeedboostConfig& Config() {
    return FeatureManager::Configuration().EnemyTrainSpeedboost.Config();
}

Handle<IEnemyTrainSpeedboostCar> AsPayer(const Handle<EnemyTrainCar>& car) {
    return car.As<IEnemyTrainSpeedboostCar>();
}

bool CanPay(const Handle<EnemyTrainCar>& car) {
    return AsPayer(car) && AsPayer(car)->IsAvailable();
}

// A car that does not implement the speedboost interface neither pays nor counts as spent.
bool HasPaid(const Handle<EnemyTrainCar>& car) {
    return AsPayer(car) && !AsPayer(car)->IsAvailable();
}

// Out of range gives an empty handle, so callers can ask for the neighbour of the first or last
// car without a check.
Handle<EnemyTrainCar> CarAt(const IEnemyTrain& train, int index) {
    return index >= 0 && index < std::ssize(train.Cars()) ? train.Cars()[index] : nullptr;
}

/// A pad's A arrives as Enter.
bool WasBoostKeyPressed() {
    return !Input::IsTextEntryActive() && (Input::WasKeyPressed(Key::Space) || Input::WasKeyPressed(Key::Enter));
}

} // namespace

EnemyTrainSpeedboostBehavior::EnemyTrainSpeedboostBehavior(Player& owner) : _owner(owner) {
    GameplayTrackingHelper::LocalPlayerSpeedBoostsUsed = 0;
    GameplayTrackingHelper::LocalPlayerSpeedBoostKills = 0;
    EventBus::BonusGameplayStartEnd.Subscribe(this, &EnemyTrainSpeedboostBehavior::OnBonusGameplayStartEnd);
}

void EnemyTrainSpeedboostBehavior::Dispose() {
    EventBus::BonusGameplayStartEnd.UnsubscribeAll(this);
    EndBoost();
    // Stops the pending removal of a consumed car as well as the stretch and the pulses, which
    // have this object as their target.
    Tween::KillAll(*this);
    _pendingRelease.reset();
}

int EnemyTrainSpeedboostBehavior::GetNewCarInsertIndex(const IEnemyTrain::CarList& cars) {
    // New cars join in front of the first spent one, so those that can still pay stay together at
    // the front. Two ready cars followed by a spent one give 2; with no spent car, or with
    // consumption instead, it is the end.
    return static_cast<int>((Config().ExpendBots ? std::ranges::find_if(cars, HasPaid) : cars.end()) - cars.begin());
}

bool EnemyTrainSpeedboostBehavior::IsBoosting(float gracePeriod) const {
    return Time::UnscaledNow() < _boostExpireTime + gracePeriod;
}

void EnemyTrainSpeedboostBehavior::OnBonusGameplayStartEnd(bool isStarting) {
    if (isStarting) {
        _isBonusGameOngoing = true;
        // Minus infinity makes IsBoosting false for any finite grace period.
        _boostExpireTime = -Math::Infinity;
        EndBoost();
        _pendingRelease.reset();
        ClearSamples();
    }
}

// The request

void EnemyTrainSpeedboostBehavior::CaptureRelease() {
    // No step runs for a paused or a dead player, so what it did then would fire when it comes back.
    if (_isBonusGameOngoing || _owner->IsGamePaused() || _owner->IsDead() || !_owner->IsStarted()) {
        return;
    }
    if (WasBoostKeyPressed()) {
        // No position marks a key press, which needs no swipe test and wins over a pointer
        // released at the same time. The request waits for the next Tick, and a later one replaces
        // it.
        _pendingRelease = {Time::UnscaledNow(), std::nullopt};
    } else if (Input::WasPointerReleased()) {
        _pendingRelease = {Time::UnscaledNow(), Input::PointerPosition()};
    }
}

void EnemyTrainSpeedboostBehavior::Tick(bool isBlocked) {
    if (_isBonusGameOngoing) {
        return;
    }
    if (!IsBoosting(0.f)) {
        EndBoost();
    }
    if (Input::IsPointerHeld()) {
        _swipe.AddSample(Time::UnscaledNow(), Input::PointerPosition());
    }
    // Taken out before any check, so a request that is blocked or refused is dropped and cannot
    // fire later.
    const auto release = std::exchange(_pendingRelease, std::nullopt);
    if (!release) {
        return;
    }
    // The order matters: the last call already charges a car, so it may run only once the request
    // is known to be valid.
    if (!isBlocked && AsksForBoost(*release) && (Config().ExpendBots ? TryExpendCar() : TryConsumeCar())) {
        Commit(release->Time);
    }
    ClearSamples();
}

bool EnemyTrainSpeedboostBehavior::AsksForBoost(const Release& release) {
    // With a cooldown of 0.5 and a boost at 10, a release at 10.4 is refused and one at 10.5 goes
    // through.
    if (release.Time - _lastCommitTime < Config().BoostTriggerCooldown) {
        return false;
    }
    if (!release.Position) {
        return true;
    }
    // The release point is the last sample, so the gesture is judged up to its very end.
    _swipe.AddSample(release.Time, *release.Position);
    return _swipe.IsSwipe(release.Time, Screen::Dpi());
}

// The boost

void EnemyTrainSpeedboostBehavior::Commit(float time) {
    _owner->KeepCurrentHeadingIfWithin(MaxHeadingNudgeDegrees);
    _owner->NewVfxView()->PlayEnemyTrainSpeedboostVfx();
    PlayStretch();
    if (_hapticController.TryGet()) {
        _hapticController->Play(HapticGroups::Speedboost);
    }
    ++GameplayTrackingHelper::LocalPlayerSpeedBoostsUsed;

    // A boost during another makes it last longer, not go faster.
    if (!_owner->SpeedModel()->HasMultiplier(_multiplierId)) {
        _multiplierId = _owner->SpeedModel()->AddMultiplier(Config().TrainSpeedMultiplier, 1.f);
    }
    // Cooldown and expiry count from the release, not from the step that handles it. With a
    // duration of 2, boosts at 10 and 11 end at 13, not 14.
    _lastCommitTime = time;
    _boostExpireTime = time + Config().TrainMultiplierDuration;
}

void EnemyTrainSpeedboostBehavior::EndBoost() {
    // Tick calls this at each step without a boost. Resetting the id at once means that later
    // calls pass NoMultiplier and cannot clear a multiplier twice.
    const int id = std::exchange(_multiplierId, PlayerSpeedModel::NoMultiplier);
    if (_owner && _owner->SpeedModel()) {
        _owner->SpeedModel()->ClearMultiplier(id);
    }
}

void EnemyTrainSpeedboostBehavior::PlayStretch() {
    // Ends a stretch that is still running before a new one takes hold of the same body.
    _stretchSequence.Kill();
    const Handle<SkinView> skin = _owner->GetSkinView();
    const Handle<Node> body = skin ? skin->SoftbodySkinTransform() : nullptr;
    if (!body) {
        return;
    }
    // Taken from the rest pose and not from the current scale, which may be in the middle of a
    // stretch; otherwise repeated boosts could deform the body for good.
    const Vector3 rest = skin->GetRestPose(body).LocalScale;
    _stretchSequence = Tween::Sequence()
                           .Append(Tween::Scale(*body, rest * Stretch, StretchOutSeconds).Ease(Ease::OutCubic))
                           .Append(Tween::Scale(*body, rest, StretchBackSeconds).Ease(Ease::InCirc))
                           .OnKill(body.Get(), [body, rest] { body->SetLocalScale(rest); })
                           .Link(*body)
                           .Target(*this)
                           .Unscaled();
}

// The price

bool EnemyTrainSpeedboostBehavior::TryExpendCar() {
    const IEnemyTrain::CarList& cars = _owner->Train()->Cars();
    // The search starts at the tail, so the spent cars gather there: of three ready cars the third
    // pays first, then the second. This matches where new cars are inserted.
    const auto payer = std::find_if(cars.rbegin(), cars.rend(), CanPay);
    if (payer == cars.rend()) {
        return false;
    }
    AsPayer(*payer)->SetUsed();
    QueueChainPulses(_owner->Train()->IndexOf(*payer));
    return true;
}

void EnemyTrainSpeedboostBehavior::QueueChainPulses(int usedIndex) {
    // One step for each car ahead that flashes, and one for the effect at the end.
    int steps = 1;
    for (int index = 0; index < usedIndex; ++index) {
        steps += AsPayer(CarAt(*_owner->Train(), index)) ? 1 : 0;
    }
    // Keeps the whole chain within half a second. Two flashing cars make 3 steps at 0.12 seconds;
    // five make 6 steps, shortened to about 0.083.
    const float interval = std::min(ChainPulseInterval, ChainPulseDurationCap / static_cast<float>(steps));
    const Tween pulses = Tween::Sequence().Target(*this).Unscaled();
    // The flashes run from the car ahead of the payer up to the first one, and the closing effect
    // plays on the owner.
    for (int index = usedIndex - 1; index >= 0; --index) {
        if (const auto car = AsPayer(CarAt(*_owner->Train(), index))) {
            pulses.AppendInterval(interval).AppendCallback(car.AsObject(), [car] { car->PlayChainPulse(); });
        }
    }
    const Handle<PlayerNewVfxView> effects = _owner->NewVfxView();
    pulses.AppendInterval(interval).AppendCallback(effects.Get(),
                                                   [effects] { effects->PlayEnemyTrainSpeedboostExpendChainVfx(); });
}

bool EnemyTrainSpeedboostBehavior::TryConsumeCar() {
    const IEnemyTrain::CarList& cars = _owner->Train()->Cars();
    // Here the first car that can pay is taken, counted from the front.
    const auto payer = std::ranges::find_if(cars, CanPay);
    if (payer == cars.end()) {
        return false;
    }
    // Marked at once, because the car stays in the train during the delay and must not pay for a
    // second boost.
    AsPayer(*payer)->MarkUnavailable();
    Tween::DelayedCall(this, SwipeDetector::SwipeWindow, [this, car = *payer] { ConsumeCar(car); }).Target(*this);
    ++_consumedBoosts;
    _owner->RefreshKillSpeed();
    return true;
}

void EnemyTrainSpeedboostBehavior::ConsumeCar(const Handle<EnemyTrainCar>& car) {
    const IEnemyTrain& train = *_owner->Train();
    // The car may have left the train during the delay.
    const int index = train.IndexOf(car);
    if (index < 0) {
        return;
    }
    // The first car has none in front and passes an empty handle. The removal waits for the car's
    // own callback, and is skipped if this object is gone by then.
    AsPayer(car)->Consume(CarAt(train, index - 1), WhileAlive(this, [this, car] { RemoveConsumedCar(car); }));
    if (const auto follower = AsPayer(CarAt(train, index + 1))) {
        follower->FollowConsumeSpacing(*car);
    }
}

void EnemyTrainSpeedboostBehavior::RemoveConsumedCar(const Handle<EnemyTrainCar>& car) {
    // A car that is available again when the callback comes is left in the train.
    if (!_owner || !HasPaid(car)) {
        return;
    }
    IEnemyTrain& train = *_owner->Train();
    // Index and spacing are read before the removal, which gives the car back to the pool.
    // Afterwards the same index names the car that was behind: with index 1 removed, the former
    // car 2 is found at 1.
    const int index = train.IndexOf(car);
    const float removedSpacing = car->DistanceFromPreviousCar;
    train.TryRemoveCar(car);
    if (const Handle<EnemyTrainCar> next = CarAt(train, index); AsPayer(next)) {
        // The follower gets the spacing that has vanished in front of it, along with the one it
        // should settle at.
        AsPayer(next)->OnFrontRemoved(removedSpacing, next->GetLocomotionSpacing(train.DistanceBetweenCars()));
    }
}

} // namespace Corvel
