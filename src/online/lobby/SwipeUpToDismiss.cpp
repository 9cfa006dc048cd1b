/*
 * Follows an upward drag on a banner. The start of a drag checks its direction and records where
 * the finger and the banner stood; later moves set position and alpha from those records, and the
 * release either raises onDismissed or springs both back. Moves and releases are ignored unless
 * the start was accepted, which _isDragging remembers. The tooltip component shows its Root while
 * the friends service reports a count of zero.
 */
#include "online/lobby/SwipeUpToDismiss.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "social/friends/FriendsService.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Corvel {

namespace {

constexpr float LeastFrameSeconds = 0.0001f;

/// In degrees, 0 straight up or down.
float AngleFromVertical(Vector2 moved) {
    // With x passed first, zero points straight up, and the absolute value treats left and right
    // alike. A move of (50, 100) gives about 26.6 degrees, within the default limit of 35.
    return std::abs(std::atan2(moved.x, moved.y)) * 180.f / std::numbers::pi_v<float>;
}

} // namespace

void SwipeUpToDismiss::OnWake() {
    _rect = RectTransform::Of(Owner());
    _group = Owner().Get<CanvasGroup>();
    if (!_group && FadeWhileDragging) {
        _group = Owner().Add<CanvasGroup>();
    }
}

void SwipeUpToDismiss::StopAnimations() {
    _spring.Kill();
}

void SwipeUpToDismiss::Dismiss() {
    StopAnimations();
    onDismissed.Raise();
}

void SwipeUpToDismiss::Reset() {
    StopAnimations();
    if (_group) {
        _group->SetAlpha(1.f);
    }
}

void SwipeUpToDismiss::OnBeginDrag(PointerEvent& event) {
    // Only a push upwards starts a swipe, once the banner is in: a hand that slides a little aside or down as it
    // clicks, or clicks while the banner still comes in, clicks what it pressed.
    const Vector2 moved = event.position - event.pressPosition;
    if (!CanSwipeUp || moved.y <= 0.f || AngleFromVertical(moved) > MaxAngleFromVertical) {
        event.isDragging = false;
        return;
    }
    _isDragging = true;
    _pointerDownScreenPos = event.pressPosition;
    _startAnchored = _rect->AnchoredPosition();
}

// Converts the press point and the current point into the parent's space and subtracts, because
// the anchored position is not in screen pixels.
float SwipeUpToDismiss::TravelOf(const PointerEvent& event) const {
    const Node& parent = *Owner().Parent();
    PointerEvent start = event;
    start.position = _pointerDownScreenPos;
    return event.LocalPoint(parent).y - start.LocalPoint(parent).y;
}

void SwipeUpToDismiss::OnDrag(PointerEvent& event) {
    if (!_isDragging) {
        return;
    }
    _lastDeltaY = event.delta.y;
    _lastDeltaFrame = Time::FrameCount();
    // Downward drags leave the banner where it is.
    const float dy = std::max(0.f, event.position.y - _pointerDownScreenPos.y);
    const float travel = dy > 0.f ? std::max(0.f, TravelOf(event)) : 0.f;
    _rect->SetAnchoredPosition({_startAnchored.x, _startAnchored.y + travel});
    if (FadeWhileDragging && _group) {
        // At 60 of the default 120 pixels t is 0.5, so the alpha is 1 - 0.7 * 0.5 = 0.65; from 120
        // on it stays at 0.3.
        const float t = std::clamp(dy / DistanceThreshold, 0.f, 1.f);
        _group->SetAlpha(1.f - (1.f - LeastAlpha) * t);
    }
}

void SwipeUpToDismiss::OnEndDrag(PointerEvent& event) {
    if (!_isDragging) {
        return;
    }
    const Vector2 moved = event.position - _pointerDownScreenPos;
    const float angle = AngleFromVertical(moved);
    const bool movedJustNow = Time::FrameCount() - _lastDeltaFrame <= 1;
    // A release without movement of its own borrows the last drag step, if that came in this frame
    // or the one before. A finger that rested longer counts as still, so only the distance can
    // dismiss.
    const float lastDelta = event.delta.y != 0.f || !movedJustNow ? event.delta.y : _lastDeltaY;
    // The floor keeps a zero frame time out of the division. A step of 20 pixels in a frame of
    // 1/60 second gives 1200 pixels a second, the default threshold.
    const float speed = lastDelta / std::max(Time::UnscaledDelta(), LeastFrameSeconds);
    StopAnimations();
    _isDragging = false;
    if (moved.y > 0.f && angle <= MaxAngleFromVertical &&
        (moved.y >= DistanceThreshold || speed >= VelocityThreshold)) {
        Dismiss();
        return;
    }
    _spring = Tween::Sequence().Append(Tween::AnchoredMove(*_rect, _startAnchored, SpringSeconds).Ease(Ease::OutCubic));
    if (_group) {
        _spring.Join(Tween::Fade(*_group, 1.f, SpringSeconds).Ease(Ease::OutCubic));
    }
    _spring.Unscaled();
}

void ZeroFriendsTooltip::OnEnable() {
    if (_friendsService.TryGet()) {
        _friendsService->OnFriendsListUpdated.Subscribe(this, &ZeroFriendsTooltip::Refresh);
    }
    Refresh();
}

void ZeroFriendsTooltip::OnDisable() {
    if (ServiceController::IsRegistered<FriendsService>() && _friendsService.TryGet()) {
        _friendsService->OnFriendsListUpdated.Unsubscribe(this, &ZeroFriendsTooltip::Refresh);
    }
}

void ZeroFriendsTooltip::Refresh() {
    if (Root) {
        Root->SetActive(_friendsService.TryGet() && _friendsService->TotalFriendsCount() == 0);
    }
}

} // namespace Corvel
