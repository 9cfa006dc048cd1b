/*
 * Moves cars from a defeated player's train into the killer's. A kill copies the loot into a
 * PendingSteal, which starts at once for a bot victim, but waits for the end of the game when the
 * victim is the local player. TransferAsync waits for the victim's own car to show, then Dispatch
 * adds the stolen cars one by one, and a SlideAsync for each runs it down the chain to its place.
 * These coroutines share a StealSequenceState and test the trains and cars again after their
 * waits, since either may be gone by then.
 */
#include "gameplay/arena/train/StealBotTrainController.h"

#include "core/signals/EventBus.h"
#include "engine/async/Waits.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/train/Follower.h"
#include "gameplay/arena/train/StealBotTrainConfig.h"
#include "gameplay/arena/train/cars/EnemyTrainCar.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/player/IPlayer.h"
#include "utils/ScopeExit.h"

#include <cmath>

namespace Corvel {

namespace {

constexpr float SpawnSettleDelay = 0.3f;
constexpr float PerBotDelay = 0.06f;

constexpr float SlideDuration = 0.4f;
constexpr float SlideHeight = 0.3f;
constexpr float ScaleStart = 0.5f;
constexpr float TrailTangentEpsilon = 0.05f;
constexpr float MinTangentSqrMagnitude = 1e-4f;
constexpr float ChainSettleEpsilon = 0.02f;
constexpr float ChainSettleVelocityEpsilon = 0.05f;

constexpr float PunchScale = 0.3f;
constexpr float PunchForward = 0.3f;
constexpr float PunchDuration = 0.3f;
constexpr float BlinkVfxFadeOut = 2.f;

/// After the train has laid its cars, so that a slide has the last word.
constexpr Phase SlidePhase = Phase::LateUpdate;

bool Holds(const Handle<IEnemyTrain>& train, const Handle<EnemyTrainCar>& car) {
    // IndexOf gives -1 for a car that has left, so a missing train and a departed car both answer
    // false.
    return train && train->IndexOf(car) >= 0;
}

Handle<ParticleSystem> BuildBlink(Node& car) {
    return ParticleSystem::Build(car, "StealBlink",
                                 {.sprite = "particles/spark",
                                  .loop = true,
                                  .space = ParticleSpace::World,
                                  .maxParticles = 12,
                                  .rateOverTime = 16.f,
                                  .shape = ParticleShape::Sphere(0.9f),
                                  .lifetime = {0.3f, 0.5f},
                                  .size = {0.5f, 0.9f},
                                  .color = {Color::Hex(0xFFC233), Color::Hex(0xFFE27A)},
                                  .velocity = {0.f, 0.f, -2.f},
                                  .sizeOverLife = OverLife::Pop()});
}

void FadeOutBlink(const Handle<ParticleSystem>& blink) {
    blink->Stop();
    // Detached from the car, the sparks already in the air can finish while the car moves on or is
    // reused. They live 0.5 at most, well within the fade-out delay of 2.
    blink->Owner().SetParent(nullptr);
    Tween::DelayedCall(blink.Get(), BlinkVfxFadeOut, [blink] { Destroy(blink->Owner()); });
}

/// Lifted and growing as `progress` goes from 0 to 1.
void PoseSlidingCar(Node& car, const ChainPoint& place, float progress) {
    // The lift rises and falls within one slide: 0 at progress 0, full at 0.5 and 0 again at 1. At
    // 0.25 it is half, which raises the car by 0.15.
    const float lift = Math::SmoothStep(0.f, 1.f, 1.f - std::abs(2.f * progress - 1.f));
    car.SetPosition(place.Position + Axis::Back * (SlideHeight * lift));
    car.SetLocalScale(Math::SmoothStep(ScaleStart, 1.f, progress));
    // A tangent this short gives no usable direction, so the car keeps the rotation it has.
    if (SqrMagnitude(place.Tangent) > MinTangentSqrMagnitude) {
        car.SetRotation(Follower::PointingAlong(ToVector2(place.Tangent)));
    }
}

} // namespace

void StealBotTrainController::OnServiceInitialize() {
    EventBus::KillAchieved.Subscribe(this, &StealBotTrainController::OnKillAchieved);
    // A revived local player has not lost its train for good, so the steal that waited for the end
    // of the game is dropped.
    EventBus::ReviveSuccess.Subscribe(this, [this](GameMode) { _pendingLocalPlayerSteal.reset(); });
    EventBus::GameFinishedAllModes.Subscribe(this, &StealBotTrainController::OnGameFinished);
}

void StealBotTrainController::OnDispose() {
    EventBus::KillAchieved.UnsubscribeAll(this);
    EventBus::ReviveSuccess.UnsubscribeAll(this);
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
    _pendingLocalPlayerSteal.reset();
    _trainsWithActiveSteal.clear();
}

bool StealBotTrainController::IsActive() const {
    return FeatureManager::Configuration().StealBotTrain.IsEnabled() && _gameManager.TryGet() &&
           _gameManager->CurrentGameMode() == GameMode::Default;
}

// RoomIn uses the killer and its train without testing them, so this has to hold before it is
// called.
bool StealBotTrainController::IsAlive(const PendingSteal& steal) {
    return steal.Killer && !steal.Killer->IsDead() && !steal.Killer->IsFinished() && steal.KillerTrain &&
           !steal.KillerTrain->IsDisposed();
}

int StealBotTrainController::RoomIn(const PendingSteal& steal) {
    const StealBotTrainConfig& config = FeatureManager::Configuration().StealBotTrain.Config();
    const int cap = steal.Killer->IsLocalPlayer() ? config.PlayerMaxTrainSize : config.BotMaxTrainSize;
    // A limit of 20 and 18 cars leave room for 2. The result is negative for a train that is
    // already over its limit, which is why callers test for less than 1.
    return cap - static_cast<int>(steal.KillerTrain->Cars().size());
}

void StealBotTrainController::OnKillAchieved(const Handle<IPlayer>& killer, const Handle<IPlayer>& victim,
                                             DeathReason) {
    if (!IsActive() || !killer || !victim || !victim->Train()) {
        return;
    }
    PendingSteal steal{killer, killer->Train(), {}};
    const bool maySteal =
        killer->IsLocalPlayer() || FeatureManager::Configuration().StealBotTrain.Config().BotsCanSteal;
    // A train takes part in one steal at a time; a kill made during a running transfer steals
    // nothing.
    if (!maySteal || !IsAlive(steal) || IsStealing(steal.KillerTrain)) {
        return;
    }
    const std::vector<EnemyTrainData>& loot = victim->Train()->Enemies();
    const int count = std::min(RoomIn(steal), static_cast<int>(loot.size()));
    if (count < 1) {
        return;
    }
    // Copied, since the transfer runs over later frames and must not depend on the victim's list.
    // With room for 2 and a loot of 5, the two at the front are taken.
    steal.StolenBots.assign(loot.begin(), loot.begin() + count);
    if (victim->IsLocalPlayer()) {
        _pendingLocalPlayerSteal = std::move(steal);
    } else {
        TransferAsync(std::move(steal), LifetimeToken()).Forget();
    }
}

void StealBotTrainController::OnGameFinished(GameMode) {
    // The field is emptied before anything starts, so a second finish event finds nothing to
    // transfer. The tests are repeated because the killer may have died or begun another steal
    // since the kill.
    const auto steal = std::exchange(_pendingLocalPlayerSteal, std::nullopt);
    if (steal && IsAlive(*steal) && !IsStealing(steal->KillerTrain)) {
        TransferAsync(*steal, LifetimeToken()).Forget();
    }
}

Task<> StealBotTrainController::TransferAsync(PendingSteal steal, CancellationToken token) {
    // Held by shared pointer because the slides can outlive this coroutine.
    const Sequence sequence = std::make_shared<StealSequenceState>(StealSequenceState{steal.KillerTrain, {}});
    _trainsWithActiveSteal.insert(steal.KillerTrain);
    // Runs on every way out, early returns included. Without it the slides would wait for
    // AllDispatched after reaching their places, and the train could never steal again.
    const ScopeExit finish([&] {
        sequence->AllDispatched = true;
        _trainsWithActiveSteal.erase(steal.KillerTrain);
    });

    // The kill is announced before the victim's own car joins the train.
    co_await NextFrame(token);
    if (!IsAlive(steal)) {
        co_return;
    }
    // One frame after the kill, the car that joined last is taken to be the victim's.
    sequence->VictimCar = steal.KillerTrain->NewestCar();
    const auto goesOn = [&] { return IsAlive(steal) && Holds(steal.KillerTrain, sequence->VictimCar); };
    // A car is in the train before its skin has loaded, so this waits until it shows. The loop
    // also ends when the car or the killer is lost, which the test after the delay catches.
    while (goesOn() && !sequence->VictimCar->Owner().ActiveSelf()) {
        co_await NextFrame(token);
    }
    co_await Wait::Seconds(SpawnSettleDelay, token);
    if (!goesOn()) {
        co_return;
    }

    for (const EnemyTrainData& data : steal.StolenBots) {
        co_await Wait::Seconds(PerBotDelay, token);
        // The room is counted afresh for each car, as other kills may have lengthened the train
        // during the wait.
        if (!IsAlive(steal) || RoomIn(steal) < 1) {
            co_return;
        }
        Dispatch(data, sequence);
    }
}

void StealBotTrainController::Dispatch(const EnemyTrainData& data, const Sequence& sequence) {
    IEnemyTrain& train = *sequence->Train;
    const std::size_t carsBefore = train.Cars().size();
    train.AddEnemyAsync(data, /*playWholeTrainFx=*/false, /*skipShowAnimation=*/true).Forget();
    // AddEnemyAsync puts the car into the train before it returns, so an unchanged count means
    // that none was added and NewestCar would be some other car.
    if (train.Cars().size() > carsBefore) {
        const Handle<EnemyTrainCar> car = train.NewestCar();
        train.MoveCarAfter(car, sequence->VictimCar);
        car->SkipSpawnVfx();
        SlideAsync(car, sequence, LifetimeToken()).Forget();
    }
}

Task<> StealBotTrainController::SlideAsync(Handle<EnemyTrainCar> car, Sequence sequence, CancellationToken token) {
    // Shrunk before the first wait, so that the car does not appear at full size for a moment.
    car->Owner().SetLocalScale(ScaleStart);
    do {
        // Waiting at least once brings the coroutine into SlidePhase even if the car is already
        // showing.
        co_await Wait::Yield(SlidePhase, token);
    } while (Holds(sequence->Train, car) && !car->Owner().ActiveSelf());
    if (!Holds(sequence->Train, car)) {
        co_return;
    }

    if (Holds(sequence->Train, sequence->VictimCar)) {
        sequence->VictimCar->DoStealPunchEffect(PunchScale, PunchForward, PunchDuration,
                                                {{0.f, 0.f}, {0.3f, 1.f}, {1.f, 0.f}});
    }
    const Handle<ParticleSystem> blink = BuildBlink(car->Owner());
    bool hasCompleted = false;
    // A slide that the end of the scene cuts short must not leave its sparks on a pooled car.
    const ScopeExit finish([&] {
        if (car) {
            car->SetSkinAnimatorEnabled(true);
        }
        // The flag stays false if the slide is cancelled. The sparks are then destroyed at once
        // instead of being left to fade.
        if (blink && hasCompleted) {
            FadeOutBlink(blink);
        } else if (blink) {
            Destroy(blink->Owner());
        }
    });
    co_await FollowChain(car, sequence, token);
    hasCompleted = static_cast<bool>(car);

    // A car that left the train during the slide may already be in other use, so its scale and
    // trail are left alone.
    if (Holds(sequence->Train, car)) {
        car->Owner().SetLocalScale(1.f);
        car->ShowTrail();
    }
}

// Moves a fractional chain index from the victim's car to the car's own place. With the victim's
// car at 2 and this one at 5 it runs from 2 to 5, and 3.5 lies halfway between cars 3 and 4.
Task<> StealBotTrainController::FollowChain(Handle<EnemyTrainCar> car, Sequence sequence, CancellationToken token) {
    const Handle<IEnemyTrain> train = sequence->Train;
    auto chainIndex = static_cast<float>(train->IndexOf(sequence->VictimCar));
    float chainSpeed = 0.f;
    float elapsed = 0.f;
    // If the sliding car leaves, its index becomes -1 and the comparison ends the loop.
    while (Holds(train, sequence->VictimCar) && train->IndexOf(sequence->VictimCar) < train->IndexOf(car)) {
        // Read every frame, because the car's index shifts as others join or leave.
        const auto target = static_cast<float>(train->IndexOf(car));
        // While time stands still neither the index nor the progress advances, but the pose is
        // still applied over the one the train has laid.
        if (Time::Delta() > 0.f) {
            elapsed += Time::Delta();
            chainIndex = Math::SmoothDamp(chainIndex, target, chainSpeed, SlideDuration / 2.f, Time::Delta());
        }
        PoseSlidingCar(car->Owner(), train->GetPositionAndTangentAtChainIndex(chainIndex, TrailTangentEpsilon),
                       Math::Clamp01(elapsed / SlideDuration));

        // Both tests are needed: a car can be close to its place and still be moving fast.
        const bool hasSettled =
            std::abs(chainIndex - target) < ChainSettleEpsilon && std::abs(chainSpeed) < ChainSettleVelocityEpsilon;
        // Until all cars are dispatched, another one could still shift the target. The time test
        // lets the growth finish: at 0.3 of 0.4 the progress is only 0.75.
        if (sequence->AllDispatched && hasSettled && elapsed >= SlideDuration) {
            co_return;
        }
        co_await Wait::NextFrame(token, SlidePhase);
    }
}

} // namespace Corvel
