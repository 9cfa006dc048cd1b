/*
 * Drops pools of lava at the character's position, spaced evenly over the active duration, and
 * calls them back when the power ends. Each update may take one view from _lavaPool and activate
 * it; the view then grows and only starts to burn at full size. Ending the power hides the laid
 * views, and each returns to _lavaPool from its own completion callback. A view therefore goes
 * through Setup, Activate and Hide in that order, and the last two repeat as it is reused.
 */
#include "powers/fire/LavaSplatterPower.h"

#include "characters/CharacterController.h"
#include "core/services/ServiceController.h"
#include "engine/data/Numbers.h"
#include "engine/math/Random.h"
#include "engine/physics/CircleCollider.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/core/PowersController.h"

#include <fmt/format.h>

namespace Corvel {

void LavaSplatterView::Setup(const Handle<IPlayer>& owner, float targetRadius, float duration, bool killByTrail,
                             float minRotation, float maxRotation) {
    _targetRadius = targetRadius;
    _duration = duration;
    _powerKillerCollider->Setup(owner, DeathReason::lava_splatter_power, killByTrail,
                                /*checkOverlapBeforeTakingZone=*/true, /*killOwner=*/false,
                                /*isTakingTerritory=*/true, /*safeZoneOnKill=*/false, /*connectorOnKill=*/false,
                                nullptr);
    // Left hidden, at no size and with its colliders off, so the pool does nothing until Activate.
    _container->SetLocalScale(Vector3(0.f));
    _container->SetActive(false);
    SetColliderEnabled(false);
    _minRotation = minRotation;
    _maxRotation = maxRotation;
}

void LavaSplatterView::SetColliderEnabled(bool enabled) const {
    _collider->SetEnabled(enabled);
    // The custom trigger is optional, but where there is one it must switch together with the
    // physics collider, or one of them would go on sensing alone.
    if (_customCollider) {
        _customCollider->SetEnabled(enabled);
    }
}

bool LavaSplatterView::CanKill() const {
    // False while the pool is still spreading, as the collider is only enabled once the growth
    // completes.
    return IsShown() && _collider->IsEnabled();
}

bool LavaSplatterView::IsShown() const {
    return Owner().ActiveInHierarchy() && _container->ActiveSelf();
}

void LavaSplatterView::Activate(Vector3 origin) {
    Owner().SetPosition(origin);
    // A scale tween left from an earlier use would fight the new one over the container's size.
    _scale.Kill();
    _container->SetLocalScale(Vector3(0.f));
    _endParticle->SetActive(false);
    _loopingParticle->SetActive(true);
    _container->SetActive(true);
    _container->SetLocalEulerAngles({0.f, 0.f, Random::Range(_minRotation, _maxRotation)});
    const AnimationCurve curve = _enterAnimationCurve;
    _scale = Tween::Progress(
                 this, _duration,
                 [this, curve](float t) { _container->SetLocalScale(Vector3(_targetRadius * curve.Evaluate(t))); })
                 .Ease(Ease::Linear)
                 .OnComplete(this, [this] {
                     for (const Handle<ParticleSystem>& effect : _additionalEffects) {
                         effect->Play();
                     }
                     SetColliderEnabled(true);
                 });
}

void LavaSplatterView::Hide(std::function<void()> onComplete) {
    _scale.Kill();
    for (const Handle<ParticleSystem>& effect : _additionalEffects) {
        effect->Stop();
    }
    if (_useDifferentVfx) {
        _loopingParticle->SetActive(false);
        _endParticle->SetActive(true);
    }
    // Shared by both ways out. The callback comes last, since it may hand this view back for reuse
    // and the view must be fully switched off by then.
    const auto finish = [this, onComplete = std::move(onComplete)] {
        SetColliderEnabled(false);
        _container->SetActive(false);
        if (onComplete) {
            onComplete();
        }
    };
    // Without the shrink the pool keeps its size while it goes out, so it stops burning at once. A
    // shrinking pool keeps its collider as it was until finish.
    if (!_enableExitScaleDown) {
        SetColliderEnabled(false);
        _scale = Tween::DelayedCall(this, _exitAnimationDuration, finish, /*ignoreTimeScale=*/false);
        return;
    }
    // Starts from the size reached so far, so a pool called back halfway through its growth
    // shrinks from there without a jump.
    const float from = _container->LocalScale().x;
    const AnimationCurve curve = _exitAnimationCurve;
    _scale =
        Tween::Progress(this, _exitAnimationDuration,
                        [this, from, curve](float t) { _container->SetLocalScale(Vector3(from * curve.Evaluate(t))); })
            .Ease(Ease::Linear)
            .OnComplete(this, finish);
}

std::string LavaSplatterPowerSettings::UpgradableParameterValue() const {
    return Numbers::Format(Count, "0");
}

const LavaSplatterPowerViewConfig& LavaSplatterPower::View() const {
    // Static because a reference is returned, and the setup callback in OnPowerInitialized holds
    // on to it.
    static const LavaSplatterPowerViewConfig none;
    return ViewConfig() ? *ViewConfig() : none;
}

float LavaSplatterPower::SpawnInterval() const {
    const Handle<CharacterController>& host = Character();
    const float duration = host && host->PowerController() ? host->PowerController()->ActivePowerDuration() : 0.f;
    // A duration of 6 s and a count of 3 give 2 s, so pools fall at 0, 2 and 4 s. The test keeps a
    // count of zero from dividing.
    return Settings().Count > 0 ? duration / static_cast<float>(Settings().Count) : duration;
}

void LavaSplatterPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    if (!owner || !containers) {
        return;
    }
    // One parent for everything this power pools, so that OnPowerDestroyed can remove it with a
    // single call.
    _poolsParent = containers->GetContainer(ContainerEnum::PooledItems)
                       .CreateChild(fmt::format("LavaSplatterPower_PoolContainer_{}", owner->ID()));
    const LavaSplatterPowerViewConfig& view = View();
    if (view.LavaSplatterViewPrefab) {
        _lavaPool.Init(
            view.LavaSplatterViewPrefab, Settings().Count, "", owner->ID(),
            [owner, &view](LavaSplatterView& pool) {
                pool.Setup(owner, view.Radius, view.ExpandingDuration, view.KillOwner, view.MinRandomRotationAngle,
                           view.MaxRandomRotationAngle);
            },
            _poolsParent);
    }
    if (view.LavaSplatterSpawnPrefab) {
        _lavaSpawnVfx.Init(view.LavaSplatterSpawnPrefab, 2, "", owner->ID(), {}, _poolsParent);
    }
    _activeViews.clear();
}

void LavaSplatterPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    if (isActive) {
        // With both at zero the first pool is due on the very first update.
        _elapsedTime = 0.f;
        _spawnedCount = 0;
    } else {
        HideLaidPools();
    }
}

void LavaSplatterPower::HideLaidPools() {
    // A pool may finish hiding after its power is gone, which took the pools with it.
    const Handle<LavaSplatterPower> self(*this);
    // The list is emptied before the loop, so a second call cannot hide the same pools again.
    for (const Handle<LavaSplatterView>& pool : std::exchange(_activeViews, {})) {
        if (pool) {
            pool->Hide([self, pool] {
                if (self) {
                    self->_lavaPool.Release(pool);
                }
            });
        }
    }
}

void LavaSplatterPower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    if (_spawnedCount >= Settings().Count || _lavaPool.Count() == 0) {
        return;
    }
    _elapsedTime += deltaTime;
    // Compares with the time at which the next pool is due: with an interval of 2 s and two laid,
    // the third waits for 4 s. At most one falls per update, so after a long frame the rest catch
    // up on the following ones.
    if (_elapsedTime < SpawnInterval() * static_cast<float>(_spawnedCount)) {
        return;
    }
    const Vector3 position = Character()->Owner().Position();
    const Ref<LavaSplatterView> pool = _lavaPool.Get();
    // Placed before its node is switched on, so that a reused pool does not appear where it last
    // lay.
    pool->Activate(position);
    pool->Owner().SetActive(true);
    _activeViews.push_back(pool);
    ++_spawnedCount;
    PlaySpawnVFX(position);
}

void LavaSplatterPower::PlaySpawnVFX(Vector3 position) {
    const Handle<IPlayer> owner = Owner();
    // The local player's splash plays wherever it falls; another player's is skipped unless it is
    // close to the main player.
    if (_lavaSpawnVfx.Count() == 0 || !owner ||
        (!owner->IsLocalPlayer() && !VFXUtilities::IsCloseToMainPlayer(position, View().Radius))) {
        return;
    }
    const Ref<ParticleSystem> splash = _lavaSpawnVfx.Get();
    splash->Owner().SetPosition(position);
    splash->Owner().SetActive(true);
    splash->Play();
    // Counted in real time, so slowed or paused game time does not hold the splash back from its
    // pool.
    Tween::DelayedCall(
        this, View().SpawnDuration, [this, kept = Handle<ParticleSystem>(splash)] { _lavaSpawnVfx.Release(kept); },
        /*ignoreTimeScale=*/true);
}

void LavaSplatterPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    // The handles go first, then the pools, and last the parent node that held their elements.
    _activeViews.clear();
    _lavaPool.Dispose();
    _lavaSpawnVfx.Dispose();
    if (_poolsParent) {
        Destroy(*_poolsParent);
    }
}

} // namespace Corvel
