/*
 * Drives three kinds of bomb from the start of their countdown to Despawn. Each ExplodeRoutine is
 * a coroutine that waits, starts the blast with BeginBlast, waits again and then clears itself
 * away. It checks the token after each wait, so a cancelled run goes no further and does not
 * despawn the bomb itself. The fire bomb adds a countdown ring and a shrinking blast, and the
 * eraser bomb adds a cut in the paint between blast and despawn.
 */
#include "powers/bombs/BombProjectiles.h"

#include "engine/async/Waits.h"
#include "engine/math/Scalar.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/PlayerBase.h"
#include "gameplay/vfx/utilities/VfxSortingLayerController.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/paint/mines/PaintMineParts.h"
#include "powers/shock/ShockWaveView.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr float BlastShrinkSeconds = 0.2f;
/// How long an eraser bomb's blast shows after its erase.
constexpr float EraseAftermathSeconds = 1.f;

} // namespace

Task<> BombProjectile::ExplodeRoutine(CancellationToken token) {
    co_await Wait::Seconds(_explosionDelay, token);
    if (token.IsCancelled()) {
        co_return;
    }
    BeginBlast();
    co_await Wait::Seconds(_explosionDuration, token);
    if (!token.IsCancelled()) {
        Despawn();
    }
}

// The share is clamped, so the offset stays between the two ends, and a delay of zero gives the
// empty ring instead of a division by zero. With 1 second left of 2 the share is 0.5 and the
// offset 0.28 + 0.5 * -5.28 = -2.36.
float FireBombProjectile::TimerOffset(float remaining, float delay) {
    const float share = delay > 0.f ? std::clamp(remaining / delay, 0.f, 1.f) : 0.f;
    return TimerEmptyValue + share * (TimerFullValue - TimerEmptyValue);
}

void FireBombProjectile::SetFireDuration(float duration, float delay) {
    _fireDuration = duration;
    _fireDelay = delay;
}

// Undoes what an earlier run left behind: Shrink scales the blast to 0 and ExplodeRoutine hides
// the bomb's body. The tween is killed before the scale is reset, or it would go on shrinking the
// blast and despawn the bomb in mid-use.
void FireBombProjectile::Setup(const Handle<IPlayer>& player, Vector3 startPosition, float throwDuration) {
    BombProjectileBase::Setup(player, startPosition, throwDuration);
    _shrinkBlast.Kill();
    _explosionGroup->SetLocalScale(1.f);
    _bombTransform->SetActive(true);
    ShowTimer(TimerFullValue);
}

// Turns the offset back into a fraction, the reverse of TimerOffset: -2.36 gives 0.5. Where there
// is no mesh for a fraction, the ring's node is hidden.
void FireBombProjectile::ShowTimer(float offset) {
    if (!_timerRenderer) {
        return;
    }
    // The ring is drawn from prepared steps between full and empty.
    const float fraction = (offset - TimerEmptyValue) / (TimerFullValue - TimerEmptyValue);
    const Ref<Mesh>& step = PaintMineParts::Timer(fraction);
    _timerRenderer->Owner().SetActive(step != nullptr);
    if (step) {
        _timerRenderer->SetMesh(step);
    }
}

Task<> FireBombProjectile::ExplodeRoutine(CancellationToken token) {
    const float delay = _explosionDelay;
    _timer.Kill();
    // Runs alongside the wait below over the same copied delay, so the ring empties as the blast
    // begins.
    _timer = Tween::Progress(this, delay, [this, delay](float t) {
                 ShowTimer(TimerOffset(delay * (1.f - t), delay));
             }).Ease(Ease::Linear);
    co_await Wait::Seconds(delay, token);
    if (token.IsCancelled()) {
        co_return;
    }
    BeginBlast();
    co_await Wait::Seconds(_fireDelay, token);
    if (token.IsCancelled()) {
        co_return;
    }
    if (_vfxSortingLayerController) {
        _vfxSortingLayerController->SetSortingLayer(Owner().Position());
    }
    // The body stays through _fireDelay and goes only now, while the fire burns on for
    // _fireDuration.
    _bombTransform->SetActive(false);
    co_await Wait::Seconds(_fireDuration, token);
    if (!token.IsCancelled()) {
        Shrink();
    }
}

void FireBombProjectile::Shrink() {
    if (!_explosionGroup->ActiveSelf()) {
        Despawn();
        return;
    }
    // Switched off before the tween, so the collider is not active while the blast shrinks.
    _killerCollider->SetEnabled(false);
    _shrinkBlast.Kill();
    _shrinkBlast = Tween::Scale(*_explosionGroup, 0.f, BlastShrinkSeconds).Ease(Ease::InBack).OnComplete(this, [this] {
        Despawn();
    });
}

void PaintEraserBombProjectileView::SetExplosionRadius(float radius) {
    BombProjectileBase::SetExplosionRadius(radius);
    // Kept here for CutZone, which runs later. A radius of 4 reserves ceil(34.33) = 35 points, and
    // small radii get at least 16.
    _eraseRadius = radius;
    // The cut's circle has a point every 0.12 units of its radius, as the shock wave's.
    _buffer.reserve(static_cast<std::size_t>(std::max(16.f, std::ceil(radius / 0.12f + 1.f))));
}

Task<> PaintEraserBombProjectileView::ExplodeRoutine(CancellationToken token) {
    co_await Wait::Seconds(_explosionDelay, token);
    if (token.IsCancelled()) {
        co_return;
    }
    BeginBlast();
    co_await Wait::Seconds(_eraseDelay, token);
    if (token.IsCancelled()) {
        co_return;
    }
    CutZone();
    co_await Wait::Seconds(EraseAftermathSeconds, token);
    if (!token.IsCancelled()) {
        Despawn();
    }
}

// Cuts nothing when the owner is gone or is not a PlayerBase.
void PaintEraserBombProjectileView::CutZone() {
    if (auto* owner = _owner ? dynamic_cast<PlayerBase*>(_owner.Get()) : nullptr) {
        ShockWaveView::CutCircleFromOthers(*owner, Owner().Position(), _eraseRadius, _buffer);
    }
}

} // namespace Corvel
