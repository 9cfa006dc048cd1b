/*
 * Runs a collectible from spawn to release. The idle motion comes from a looping bob tween and a
 * sine wobble in OnUpdate. A trigger contact leads to OnHeadEntered, which reports the pickup and
 * starts PlayPickup; the end of that sequence calls ReleaseInstance, which gives the view back to
 * the spawn controller. CleanUp undoes what the shrink and the burst left, so that a pooled view
 * can be shown again.
 */
#include "meta/events/collecttowin/match/CollectToWinCollectibleView.h"

#include "appservices/audio/AudioManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "features/FeatureManager.h"
#include "gameplay/GameTags.h"
#include "gameplay/match/player/Player.h"
#include "meta/events/collecttowin/match/CollectToWinSpawnController.h"

#include <cmath>

namespace Corvel {

namespace {

constexpr float BobDepth = 0.3f;
constexpr float BobSeconds = 3.f;
constexpr float ShadowSeconds = 0.2f;

} // namespace

void CollectToWinCollectibleView::OnWake() {
    // Taken before a tween touches the scale, because CleanUp restores this value after the shrink
    // to 0.
    _initialGraphicScale = graphic->LocalScale();
    _collider->TriggerEntered.Subscribe(this, &CollectToWinCollectibleView::OnTriggerEntered);
}

void CollectToWinCollectibleView::OnStart() {
    startRotation = graphic->LocalRotation();
    const Vector3 rest = graphic->LocalPosition();
    // Each way takes 3 seconds, so a full bob lasts 6. The link pauses it while the view lies
    // inactive in the pool.
    _bob = Tween::LocalMoveZ(*graphic, rest.z + BobDepth, BobSeconds)
               .Ease(Ease::InOutQuad)
               .Loops(Tween::Forever, LoopMode::Yoyo)
               .Link(Owner(), TweenLink::PauseWhileDisabled);
    SetPickUpRange(FeatureManager::Configuration().PickupMagnetization.IsEnabled() ? ReducedPickUpRange
                                                                                   : DefaultPickUpRange);
}

void CollectToWinCollectibleView::OnUpdate() {
    _time += Time::Delta();
    // With the default fields this swings between -14 and 14 degrees, one full swing in 2 pi /
    // 2.2, about 2.9 seconds.
    const float degrees = rotateAmount * std::sin(_time * rotationSpeed);
    graphic->SetLocalRotation(startRotation * AngleAxis(degrees, Axis::Forward));
}

void CollectToWinCollectibleView::OnSpawn(Vector3 position) {
    AttractableSpawnable::OnSpawn(position);
    if (_shadow) {
        _shadowScaleTween.Kill();
        _shadow->SetActive(true);
        _shadow->SetLocalScale(DefaultShadowScale);
    }
    Owner().SetActive(true);
}

void CollectToWinCollectibleView::OnTriggerEntered(const Handle<Collider>& other) {
    if (!UsesCustomTrigger() && other && other->Owner().Tag() == GameTags::Player) {
        OnHeadEntered(other->Owner().Get<Player>());
    }
}

void CollectToWinCollectibleView::OnHeadEntered(const Handle<Player>& player) {
    // Only a player with owner id 1 collects, and _collected stops a second contact during the
    // burst from counting again.
    if (_collected || !player || player->OwnerID() != 1) {
        return;
    }
    DoCollect();
    if (const auto& spawner = _spawnController.TryGet()) {
        spawner->DoCollect(*this);
    }
    PlayPickup();
    if (const auto& audio = _audio.TryGet()) {
        audio->Play("CollectToWin_Pickup");
    }
    _collected = true;
    if (onCollected) {
        onCollected(this);
    }
}

void CollectToWinCollectibleView::PlayPickup() {
    _collectedEffect->Owner().SetActive(true);
    _collectedEffect->Restart();
    _collectTween.Kill();
    _collectTween = Tween::Sequence().Append(Tween::Scale(*graphic, 0.f, CollectShrinkDuration));
    if (_shadow) {
        _collectTween.Join(Tween::Scale(*_shadow, 0.f, CollectShrinkDuration));
    }
    // 0.6 - 0.3 leaves 0.3 seconds for the burst to finish before the release clears it.
    if (const float wait = _collectedEffectLifetime - CollectShrinkDuration; wait > 0.f) {
        _collectTween.AppendInterval(wait);
    }
    _collectTween.AppendCallback(this, [this] { ReleaseInstance(); }).Link(Owner());
}

void CollectToWinCollectibleView::ReleaseInstance() {
    // The pool deactivates a view it takes back, so this stops a second release. Return would
    // destroy a view missing from its active list, even one waiting in the idle list.
    if (IsDestroyed() || !Owner().ActiveSelf()) {
        return;
    }
    if (const auto& spawner = _spawnController.TryGet()) {
        spawner->ReleaseCollectible(*this);
        return;
    }
    DisposeNodeOf(this);
}

void CollectToWinCollectibleView::ScaleShadow(Vector3 to, Ease ease) {
    // The earlier tween must stop first, or two would write the same scale when magnetization
    // starts and stops within 0.2 seconds.
    _shadowScaleTween.Kill();
    if (_shadow) {
        _shadowScaleTween = Tween::Scale(*_shadow, to, ShadowSeconds).Ease(ease).Link(Owner());
    }
}

void CollectToWinCollectibleView::OnMagnetizationStarted() {
    ScaleShadow(Vector3(0.f), Ease::InSine);
}

void CollectToWinCollectibleView::OnMagnetizationStopped() {
    ScaleShadow(DefaultShadowScale, Ease::OutCubic);
}

void CollectToWinCollectibleView::CleanUp() {
    _collectTween.Kill();
    _shadowScaleTween.Kill();
    graphic->SetLocalScale(_initialGraphicScale);
    if (_shadow) {
        _shadow->SetLocalScale(DefaultShadowScale);
    }
    _collectedEffect->StopAndClear();
    _collectedEffect->Owner().SetActive(false);
}

void CollectToWinCollectibleView::OnDestroy() {
    _collectTween.Kill();
    _shadowScaleTween.Kill();
}

} // namespace Corvel
