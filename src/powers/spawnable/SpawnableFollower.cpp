/*
 * Moves and fades a screen marker for one target at a time. Setup has to come first, because
 * Follow does nothing without a player; Follow or CrossFadeToTarget then chooses the target. From
 * there OnLateUpdate projects the target into the viewport and puts the marker at the screen's
 * edge or over the item, until Release drops the target. Fades and hides share one tween handle,
 * _fade, so a new one takes the place of the old. While _suppressAutoVisuals is set, OnLateUpdate
 * still reports view changes but leaves the marker's place and opacity alone.
 */
#include "powers/spawnable/SpawnableFollower.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "gameplay/territory/geometry/MainCameraVisibilityUtils.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr float HiddenAlpha = 0.0001f;
constexpr float CrossFadeVisibleAlpha = 0.001f;
constexpr float OpacityTolerance = 0.01f;

void SetActive(const Handle<Node>& node, bool active) {
    if (node) {
        node->SetActive(active);
    }
}

} // namespace

// Before Setup or Build has given it a container, the owner's own rectangle stands in.
RectTransform& SpawnableFollower::ContainerRect() const {
    return RectTransform::Of(_container ? *_container : Owner());
}

bool SpawnableFollower::IsShowing() const {
    return _container && _container->ActiveSelf() && Opacity() > HiddenAlpha;
}

float SpawnableFollower::Opacity() const {
    return _group ? _group->Alpha() : 0.f;
}

// Leaves the marker transparent and switched off until Follow shows it. Without a container of its
// own it moves and fades the owner node itself.
void SpawnableFollower::Setup(Handle<IPlayer> player, bool hasDynamicStatePerDistance, bool hideWhenTargetIsOnScreen) {
    _player = std::move(player);
    _hasDynamicStatePerDistance = hasDynamicStatePerDistance;
    _hideWhenTargetIsOnScreen = hideWhenTargetIsOnScreen;
    if (!_container) {
        _container = Owner();
    }
    _group = _container->GetOrAdd<CanvasGroup>();
    _group->SetBlocksRaycasts(false);
    _group->SetAlpha(0.f);
    _container->SetActive(false);
    if (_spawnableIcon) {
        _spawnableIcon->Owner().SetActive(false);
    }
    _isTargetInView = false;
    _suppressAutoVisuals = false;
    _inViewFadeScheduledOrRunning = false;
}

float SpawnableFollower::TargetOpacityAt(float squaredDistance) const {
    const float near = minMaxDistanceThreshold.x;
    const float far = minMaxDistanceThreshold.y;
    // Equal or reversed thresholds would divide by zero or break std::clamp, which needs its
    // bounds in order; they give full opacity instead.
    if (far <= near) {
        return 1.f;
    }
    const float clamped = std::clamp(squaredDistance, near, far);
    return furthestDistanceAlpha + (1.f - furthestDistanceAlpha) * (1.f - (clamped - near) / (far - near));
}

// Full opacity when fading by distance is off, or when the target or the player is gone. Height
// (z) doesn't count.
float SpawnableFollower::TargetOpacity() const {
    if (!_hasDynamicStatePerDistance || !_target || !_player) {
        return 1.f;
    }
    const Vector3 target = _target->Owner().Position();
    const Vector3 player = _player->Transform().Position();
    return TargetOpacityAt(SqrDistance(Vector2{target.x, target.y}, Vector2{player.x, player.y}));
}

void SpawnableFollower::FadeTo(float alpha, float duration, Ease ease) {
    if (!_group) {
        return;
    }
    _fade.Kill();
    const bool deactivates = alpha <= HiddenAlpha;
    _fade = Tween::Fade(*_group, alpha, duration).Ease(ease).Unscaled();
    if (deactivates) {
        _fade = _fade.OnKill(this, [this] { SetActive(_container, false); });
    }
}

void SpawnableFollower::ShowIcon() const {
    if (!_spawnableIcon) {
        return;
    }
    // OnLateUpdate comes here on each frame while the marker is visible, so the sprite is set only
    // when it differs.
    if (_spawnableIcon->GetSprite() != _cachedIconSprite) {
        _spawnableIcon->SetSprite(_cachedIconSprite);
    }
    _spawnableIcon->Owner().SetActive(true);
    // Without a sprite the image is disabled, though its node stays on.
    _spawnableIcon->SetEnabled(_cachedIconSprite != nullptr);
}

void SpawnableFollower::CancelInViewFade() {
    _fadeDelay.Kill();
    if (_inViewFadeScheduledOrRunning) {
        _inViewFadeScheduledOrRunning = false;
        SetActive(_container, true);
    }
}

void SpawnableFollower::Follow(Handle<Corvel::Spawnable> target, Ref<Sprite> icon, std::optional<Color> color) {
    if (!_player || !target) {
        return;
    }
    _suppressAutoVisuals = false;
    CancelInViewFade();
    _isVisible = true;
    _target = std::move(target);
    // A null icon keeps the one shown before; a missing color likewise leaves the fill as it is.
    if (icon) {
        _cachedIconSprite = std::move(icon);
    }
    SetActive(_container, true);
    ShowIcon();
    if (color && _spawnableFillImage) {
        _spawnableFillImage->SetColor(*color);
    }
    // The old tween has to go before the alpha is reset, or it would go on writing its own values
    // over the new fade.
    _fade.Kill();
    if (_group) {
        _group->SetAlpha(0.f);
    }
    FadeTo(TargetOpacity(), FollowFadeSeconds, Ease::OutQuad);
}

// Fades the old target out, swaps target, icon and color while the marker is transparent, then
// fades in. The old target stays current until the first fade completes, so Spawnable() still
// returns it meanwhile.
void SpawnableFollower::CrossFadeToTarget(Handle<Corvel::Spawnable> newTarget, Ref<Sprite> icon,
                                          std::optional<Color> color, float fadeOut, float fadeIn) {
    if (!newTarget) {
        return;
    }
    // With nothing on show to fade out, a plain Follow does the job and the two durations go
    // unused.
    if (!_target || !_isVisible || !_group || _group->Alpha() <= CrossFadeVisibleAlpha) {
        Follow(std::move(newTarget), std::move(icon), color);
        return;
    }
    _suppressAutoVisuals = true;
    _isCrossFading = true;
    _fade.Kill();
    _fade = Tween::Fade(*_group, 0.f, fadeOut)
                .Ease(Ease::OutQuad)
                .Unscaled()
                .OnComplete(this, [this, newTarget, icon, color, fadeIn] {
                    _target = newTarget;
                    if (icon) {
                        _cachedIconSprite = icon;
                    }
                    ShowIcon();
                    if (color && _spawnableFillImage) {
                        _spawnableFillImage->SetColor(*color);
                    }
                    SetActive(_container, true);
                    // Worked out after the swap, so the opacity suits the new target's distance.
                    _fade = Tween::Fade(*_group, TargetOpacity(), fadeIn)
                                .Ease(Ease::OutQuad)
                                .Unscaled()
                                .OnComplete(this, [this] { _isCrossFading = false; });
                });
}

// Keeps the target, unlike Release. If the marker is already hidden, the callback runs at once,
// before this returns; otherwise it runs once the fade completes and the container is off.
void SpawnableFollower::Hide(float duration, Action onComplete) {
    if (!_isVisible || !_container) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    _isVisible = false;
    // Without this, PlaceOutOfView would switch the container back on and fade it in again at the
    // next late update.
    _suppressAutoVisuals = true;
    _isCrossFading = false;
    _fade.Kill();
    if (!_group) {
        SetActive(_container, false);
        if (onComplete) {
            onComplete();
        }
        return;
    }
    _fade = Tween::Fade(*_group, 0.f, duration).Ease(Ease::InQuad).Unscaled().OnComplete(this, [this, onComplete] {
        SetActive(_container, false);
        if (onComplete) {
            onComplete();
        }
    });
}

// Has no check for being hidden already, so the reset is done in any case and the callback runs
// before this returns.
void SpawnableFollower::HideImmediately(Action onComplete) {
    _isVisible = false;
    _suppressAutoVisuals = true;
    _isCrossFading = false;
    CancelInViewFade();
    _fade.Kill();
    if (_group) {
        _group->SetAlpha(0.f);
    }
    SetActive(_container, false);
    if (onComplete) {
        onComplete();
    }
}

// Player, icon and settings survive, so Follow can use the marker again without another Setup. The
// in-view flag is cleared without raising TargetInViewChanged.
void SpawnableFollower::Release() {
    _isVisible = false;
    _suppressAutoVisuals = false;
    _isCrossFading = false;
    _fade.Kill();
    _fadeDelay.Kill();
    _inViewFadeScheduledOrRunning = false;
    if (_group) {
        _group->SetAlpha(0.f);
    }
    SetActive(_container, false);
    _target = {};
    _isTargetInView = false;
}

void SpawnableFollower::SetMaskedCorner(CornerMask corner) {
    if (corner == _currentCorner || !_container) {
        return;
    }
    _currentCorner = corner;
    // Indexed by the value of CornerMask, so the order here must match the enum's.
    const Handle<Node> parents[] = {_unmaskedRoot, _maskTL, _maskTR, _maskBL, _maskBR};
    const Handle<Node>& parent = parents[static_cast<int>(corner)];
    if (parent) {
        // Keeping the world pose stops the marker from jumping when its parent changes.
        _container->SetParent(*parent, /*keepWorldPose=*/true);
    }
}

void SpawnableFollower::OnLateUpdate() {
    const Handle<Camera> camera = MainCameraVisibilityUtils::GetGameplayCamera();
    if (!_target || !camera) {
        return;
    }
    if (_isVisible) {
        ShowIcon();
    }
    const Vector3 viewport = camera->WorldToViewportPoint(_target->Owner().Position());
    // The viewport runs from 0 to 1 on both axes; a negative z is behind the camera, where x and y
    // alone could still look in range.
    const bool inView =
        viewport.x >= 0.f && viewport.x <= 1.f && viewport.y >= 0.f && viewport.y <= 1.f && viewport.z >= 0.f;
    // Comes before the suppression check, so listeners hear of view changes even while the marker
    // is hidden.
    if (inView != _isTargetInView) {
        OnTargetInViewChanged(inView);
    }
    if (_suppressAutoVisuals || !_container) {
        return;
    }
    const Vector2 main = RectTransform::Of(Owner()).Size();
    // Turns viewport coordinates into canvas units from the centre. On a canvas 1080 wide, x =
    // 1.25 gives 0.75 * 1080 = 810, past the edge at 540.
    const Vector2 target{(viewport.x - 0.5f) * main.x, (viewport.y - 0.5f) * main.y};
    if (!inView) {
        PlaceOutOfView(target);
    } else if (_container->ActiveSelf()) {
        PlaceInView(target);
    }
}

// The flag is stored before the event is raised, so a listener that asks IsTargetInView gets the
// new answer. Hiding here leaves _isVisible set: once the target is off the screen again,
// PlaceOutOfView brings the marker back.
void SpawnableFollower::OnTargetInViewChanged(bool inView) {
    _isTargetInView = inView;
    TargetInViewChanged.Raise(Handle<SpawnableFollower>(*this), inView);
    if (inView && _hideWhenTargetIsOnScreen) {
        _fade.Kill();
        if (_group) {
            _group->SetAlpha(0.f);
        }
        SetActive(_container, false);
    } else if (!inView) {
        CancelInViewFade();
    }
}

void SpawnableFollower::PlaceOutOfView(Vector2 target) {
    _container->SetActive(true);
    const float wanted = TargetOpacity();
    // Waits for a playing fade to finish, so that it neither cuts short the fade from Follow nor
    // restarts its own on each frame. The tolerance ignores tiny changes of distance.
    if (_group && std::abs(_group->Alpha() - wanted) >= OpacityTolerance && !_fade.IsPlaying()) {
        FadeTo(wanted, OpacityFadeSeconds, Ease::Linear);
    }
    const Vector2 position =
        EdgePosition(RectTransform::Of(Owner()).Size(), ContainerRect().Size(), target, EdgeMargin);
    ContainerRect().SetAnchoredPosition(position);
    if (_rotationContainer) {
        _rotationContainer->SetLocalEulerAngles({0.f, 0.f, PointerDegrees(position, target)});
    }
}

// A 150 marker on a 1080 by 1920 screen with a margin of 24 may go 441 sideways and 861 up or down
// from the centre, so a target at (810, 300) puts it at (441, 300). A marker too big for the
// screen gets a half extent of 0 and stays centred.
Vector2 SpawnableFollower::EdgePosition(Vector2 screen, Vector2 marker, Vector2 target, float margin) {
    const Vector2 half{std::max(0.f, (screen.x - marker.x) * 0.5f - margin),
                       std::max(0.f, (screen.y - marker.y) * 0.5f - margin)};
    return {std::clamp(target.x, -half.x, half.x), std::clamp(target.y, -half.y, half.y)};
}

// atan2 measures from the right, but the pointer is drawn facing up, hence the 90 taken off: a
// target straight above gives 0, one straight to the right gives -90.
float SpawnableFollower::PointerDegrees(Vector2 from, Vector2 to) {
    const Vector2 toward = to - from;
    return std::atan2(toward.y, toward.x) * Math::Rad2Deg - 90.f;
}

void SpawnableFollower::PlaceInView(Vector2 target) {
    ContainerRect().SetAnchoredPosition({target.x, target.y + InViewOffset});
    if (_rotationContainer) {
        // Half a turn makes the pointer face down at the item beneath the marker.
        _rotationContainer->SetLocalEulerAngles({0.f, 0.f, 180.f});
    }
}

} // namespace Corvel
