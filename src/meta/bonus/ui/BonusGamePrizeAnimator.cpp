/*
 * Animates a prize's graphics and its ring: one shot at a time for entrance, exit or despawn, and
 * an idle motion run by the spin service. StartShot feeds elapsed seconds to an Apply method,
 * which blends from the pose that Capture stored, so a shot that cuts another off goes on from
 * where the prize was. Hence the order KillShot, Capture, StartShot. The ring is optional
 * throughout.
 */
#include "meta/bonus/ui/BonusGamePrizeAnimator.h"

#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "meta/bonus/ui/BonusGameSpinService.h"

#include <algorithm>

namespace Corvel {

namespace {

// A length of zero or less counts as finished, which avoids the division; 0.1 of 0.4 gives 0.25,
// and past the end it stays at 1.
float Progress(float t, float d) {
    return d <= 0.f ? 1.f : std::clamp(t / d, 0.f, 1.f);
}

} // namespace

// Heights are along the arena's up axis, which is the negative z of a node.

float BonusGamePrizeAnimator::GraphicsHeight() const {
    return -_graphics->LocalPosition().z;
}

void BonusGamePrizeAnimator::SetGraphicsHeight(float height) {
    Vector3 position = _graphics->LocalPosition();
    position.z = -height;
    _graphics->SetLocalPosition(position);
}

// The rest pose must be read before any shot moves the graphics, as later poses are worked out
// from it.
void BonusGamePrizeAnimator::OnWake() {
    _restPos = _graphics->LocalPosition();
    _graphicsRestScale = _graphics->LocalScale();
    if (_ring) {
        _ringRestScale = _ring->LocalScale();
    }
    _applyEnter = [this](float t) { ApplyEnter(t); };
    _applyExit = [this](float t) { ApplyExit(t); };
    _applyDespawn = [this](float t) { ApplyDespawn(t); };
    _shotComplete = [this] { _activeShot = {}; };
    _enterComplete = [this] {
        _activeShot = {};
        StartIdle();
    };
}

void BonusGamePrizeAnimator::OnDisable() {
    KillShot();
    StopIdle();
}

void BonusGamePrizeAnimator::SetRingScale(Vector3 scale) {
    if (_ring) {
        _ring->SetLocalScale(scale);
    }
}

void BonusGamePrizeAnimator::OnSpawned(bool playEnter, float enterOffset) {
    KillShot();
    StopIdle();
    // An earlier exit or despawn may have left the prize shrunk and moved, so the rest pose comes
    // back first.
    _graphics->SetLocalPosition(_restPos);
    _graphics->SetLocalScale(_graphicsRestScale);
    _graphics->SetLocalRotation({});
    SetRingScale(_ringRestScale);
    _ringSuppressed = false;
    _ringVisibleKnown = false;
    ApplyRingVisibility();
    // The longer part sets the length, and each part stops at its own time: with 0.3 for the scale
    // and 0.5 for the move, at 0.4 the scale is done and the move is at 0.8 before easing.
    const float enterLength = std::max(_enter.ScaleTime, _enter.MoveTime);
    if (!playEnter || enterOffset >= enterLength) {
        StartIdle();
        return;
    }
    _graphics->SetLocalScale(Vector3(0.f));
    // Starts below rest: a rest z of -1 and a rise of 0.5 give height 0.5, or z -0.5. Capture must
    // follow these lines, since it takes this pose as the shot's start.
    SetGraphicsHeight(-_restPos.z - _enter.RiseDistance);
    SetRingScale(Vector3(0.f));
    Capture();
    // A spin runs along with the entrance; a wobble waits for _enterComplete.
    if (_idleMode == IdleMode::Spin) {
        StartIdle();
    }
    StartShot(_applyEnter, enterLength, _enterComplete, enterOffset);
}

void BonusGamePrizeAnimator::ApplyEnter(float t) {
    const float s = EvaluateEase(Ease::OutBack, Progress(t, _enter.ScaleTime));
    const float m = EvaluateEase(Ease::OutBack, Progress(t, _enter.MoveTime));
    _graphics->SetLocalScale(_fromScale + (_graphicsRestScale - _fromScale) * s);
    SetGraphicsHeight(_fromY + (-_restPos.z - _fromY) * m);
    SetRingScale(_fromRingScale + (_ringRestScale - _fromRingScale) * m);
}

void BonusGamePrizeAnimator::OnCollected() {
    StopIdle();
    PlayExit();
}

void BonusGamePrizeAnimator::PlayExit() {
    KillShot();
    _exitPunchScale = _graphicsRestScale * _exit.ScalePunch;
    Capture();
    StartShot(_applyExit, _exit.Duration, _shotComplete, 0.f);
}

// Both phases meet at _exitPunchScale, so the scale does not jump when the punch turns into the
// shrink.
void BonusGamePrizeAnimator::ApplyExit(float t) {
    const float d = _exit.Duration;
    const float punch = ExitPunchFraction * d;
    if (t <= punch) {
        _graphics->SetLocalScale(_fromScale +
                                 (_exitPunchScale - _fromScale) * EvaluateEase(Ease::OutQuad, Progress(t, punch)));
    } else {
        _graphics->SetLocalScale(_exitPunchScale *
                                 (1.f - EvaluateEase(Ease::InBack, Progress(t - punch, ExitShrinkFraction * d))));
    }
    SetGraphicsHeight(_fromY +
                      (-_restPos.z + _exit.RiseDistance - _fromY) * EvaluateEase(Ease::InQuad, Progress(t, d)));
    SetRingScale(_fromRingScale * (1.f - EvaluateEase(Ease::InQuad, Progress(t, ExitRingFraction * d))));
}

// Answers the seconds left to play: 0.3 for a duration of 0.4 and an offset of 0.1. At or past the
// end no shot starts and the pose stays as it is.
float BonusGamePrizeAnimator::PlayDespawn(float offset) {
    KillShot();
    StopIdle();
    if (offset >= _despawnDuration) {
        return 0.f;
    }
    Capture();
    StartShot(_applyDespawn, _despawnDuration, _shotComplete, offset);
    return _despawnDuration - offset;
}

void BonusGamePrizeAnimator::ApplyDespawn(float t) {
    const float p = Progress(t, _despawnDuration);
    _graphics->SetLocalScale(_fromScale * (1.f - EvaluateEase(Ease::InBack, p)));
    SetGraphicsHeight(_fromY + (-_restPos.z - _enter.RiseDistance - _fromY) * EvaluateEase(Ease::InQuad, p));
    SetRingScale(_fromRingScale * (1.f - EvaluateEase(Ease::InQuad, p)));
}

void BonusGamePrizeAnimator::Capture() {
    _fromScale = _graphics->LocalScale();
    _fromY = GraphicsHeight();
    _fromRingScale = _ring ? _ring->LocalScale() : Vector3(1.f);
}

void BonusGamePrizeAnimator::StartShot(const Apply& apply, float duration, const Action& onComplete, float offset) {
    duration = std::max(duration, MinShotDuration);
    // The value runs from 0 to duration in as many seconds, linearly, so the Apply methods get
    // plain time and do their own easing.
    _activeShot = Tween::Value<float>(this, 0.f, duration, duration, apply)
                      .Ease(Ease::Linear)
                      .Id(ShotTweenId)
                      .OnComplete(this, onComplete);
    if (offset > 0.f) {
        _activeShot.Seek(offset);
    }
}

void BonusGamePrizeAnimator::KillShot() {
    if (_activeShot.IsActive()) {
        _activeShot.Kill();
    }
    _activeShot = {};
}

void BonusGamePrizeAnimator::StartIdle() {
    // An idle that cannot start leaves _idling false, so a later call can try again.
    if (_idling || _idleMode == IdleMode::None || !IsActiveAndEnabled() || !_spin.TryGet()) {
        return;
    }
    if (_idleMode == IdleMode::Wobble) {
        _spin->RegisterWobble(*_graphics, _wobbleSettings.SwayAngle, _wobbleSettings.LoopDuration);
    } else {
        _spin->Register(*_graphics);
    }
    _idling = true;
}

void BonusGamePrizeAnimator::SetIdleMode(IdleMode mode) {
    if (mode == _idleMode) {
        return;
    }
    const bool wasIdling = _idling;
    // Stops under the old mode, since StopIdle picks the matching unregister call by _idleMode.
    StopIdle();
    _idleMode = mode;
    if (wasIdling) {
        StartIdle();
    }
}

void BonusGamePrizeAnimator::StopIdle() {
    if (!std::exchange(_idling, false)) {
        return;
    }
    if (const auto spin = _spin.TryGet(); spin && _graphics) {
        if (_idleMode == IdleMode::Wobble) {
            spin->UnregisterWobble(*_graphics);
        } else {
            spin->Unregister(*_graphics);
        }
    }
}

void BonusGamePrizeAnimator::SetShadowVisible(bool visible) {
    if (_ringVisibleKnown && _ringVisible == visible) {
        return;
    }
    _ringVisibleKnown = true;
    _ringVisible = visible;
    ApplyRingVisibility();
}

void BonusGamePrizeAnimator::SetRingSuppressed(bool suppressed) {
    if (_ringSuppressed == suppressed) {
        return;
    }
    _ringSuppressed = suppressed;
    ApplyRingVisibility();
}

void BonusGamePrizeAnimator::ApplyRingVisibility() {
    // Until SetShadowVisible has been called the ring counts as visible; suppression hides it
    // either way.
    const bool enabled = (!_ringVisibleKnown || _ringVisible) && !_ringSuppressed;
    if (_ringRenderer) {
        _ringRenderer->SetEnabled(enabled);
    } else if (_ringReplaced && _ring) {
        _ring->SetActive(enabled);
    }
}

// Takes the replacement's present scale as its rest scale. With the renderer dropped, visibility
// then switches the whole node.
void BonusGamePrizeAnimator::ReplaceRing(Node& replacement) {
    if (_ring) {
        _ring->SetActive(false);
    }
    _ring = replacement;
    _ringRenderer.Reset();
    _ringRestScale = replacement.LocalScale();
    _ringVisibleKnown = false;
    _ringReplaced = true;
}

} // namespace Corvel
