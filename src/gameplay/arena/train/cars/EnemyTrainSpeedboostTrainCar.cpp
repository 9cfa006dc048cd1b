/*
 * Joins the boost payment to a car whose container is moved by tweens. During a payment, the
 * reactions that would restart the container animation are held back, while the container and the
 * shadow shrink together. CleanUp undoes the payment and the shadow's fade before the base cleans
 * up.
 */
#include "gameplay/arena/train/cars/EnemyTrainSpeedboostTrainCar.h"

#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"

namespace Corvel {

namespace {

constexpr float ConsumedScale = 0.4f;
/// The share of the flight after which the shadow is gone.
constexpr float ShadowFadeShare = 0.6f;

} // namespace

void EnemyTrainSpeedboostTrainCar::CleanUp() {
    ResetPayment();
    // Progress 0 restores the shadow's full scale and resting alpha for the next use.
    FadeShadow(0.f);
    EnemyTrainCar::CleanUp();
}

Task<> EnemyTrainSpeedboostTrainCar::OnShow(bool isOnlyCar, CancellationToken token) {
    InitializeVfx();
    co_await EnemyTrainCar::OnShow(isOnlyCar, token);
    // The car may have been destroyed during the wait.
    if (!IsDestroyed()) {
        PlayExpendIdle();
    }
}

void EnemyTrainSpeedboostTrainCar::OnEnemyAdded(int index, int totalElements) {
    if (!IsConsuming()) {
        EnemyTrainCar::OnEnemyAdded(index, totalElements);
    }
}

void EnemyTrainSpeedboostTrainCar::OnRevive(int index, int totalElements) {
    if (!IsConsuming()) {
        EnemyTrainCar::OnRevive(index, totalElements);
    }
}

void EnemyTrainSpeedboostTrainCar::PlayCheerleadingSequence(float startDelay) {
    // A cheer would take over the container and so kill the shrinking tween of the flight.
    if (!IsConsuming()) {
        EnemyTrainCar::PlayCheerleadingSequence(startDelay);
    }
}

void EnemyTrainSpeedboostTrainCar::OnOwnerDeath() {
    if (IsConsuming()) {
        CompleteConsume();
    } else {
        EnemyTrainCar::OnOwnerDeath();
    }
}

void EnemyTrainSpeedboostTrainCar::PlayFlyIn() {
    BeginContainerAnimation().Append(
        Tween::Scale(*Parts().AnimatedContainer, ConsumedScale, ConsumeDuration).Ease(Ease::InOutSine));
}

void EnemyTrainSpeedboostTrainCar::UpdateTilt(float currentZRotation) {
    EnemyTrainCar::UpdateTilt(currentZRotation);
    // The shadow has no tween of its own; it follows the payment's progress each time the tilt is
    // updated.
    if (IsConsuming()) {
        FadeShadow(ConsumeProgress());
    }
}

// At progress 0.3 the scale is 1 - 0.3 * 0.6 = 0.82, and the alpha is half of its resting value,
// as 0.3 / 0.6 = 0.5.
void EnemyTrainSpeedboostTrainCar::FadeShadow(float progress) const {
    Node& shadow = Parts().Shadow->Owner();
    shadow.SetLocalScale(Math::Lerp(1.f, ConsumedScale, progress));
    SpriteRenderer& blob = *shadow.GetInChildren<SpriteRenderer>(Search::IncludeInactive);
    blob.SetColor(blob.GetColor().WithAlpha(Math::Lerp(_shadowAlpha, 0.f, progress / ShadowFadeShare)));
}

} // namespace Corvel
