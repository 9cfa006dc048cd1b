#include "online/lobby/SwipeUpToDismiss.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Corvel {
namespace {

constexpr float SpringSeconds = 0.2f;

} // namespace

void SwipeUpToDismiss::OnWake() {
    _rect = RectTransform::Of(Owner());
    _group = Owner().Get<CanvasGroup>();
    _restY = _rect->AnchoredPosition().y;
}

void SwipeUpToDismiss::Reset() {
    _spring.Kill();
    _isDragging = false;
    _travel = 0.f;
    if (_rect) {
        _rect->SetAnchoredPosition({_rect->AnchoredPosition().x, _restY});
    }
    if (_group) {
        _group->SetAlpha(1.f);
    }
}

void SwipeUpToDismiss::OnBeginDrag(PointerEvent& /*event*/) {
    if (!CanSwipeUp) {
        return;
    }
    _spring.Kill();
    _isDragging = true;
    _travel = 0.f;
}

void SwipeUpToDismiss::OnDrag(PointerEvent& event) {
    if (!_isDragging) {
        return;
    }
    const Node& parent = *Owner().Parent();
    PointerEvent before = event;
    before.position -= event.delta;
    _travel = std::max(0.f, _travel + event.LocalPoint(parent).y - before.LocalPoint(parent).y);
    _rect->SetAnchoredPosition({_rect->AnchoredPosition().x, _restY + _travel});
    if (_group) {
        _group->SetAlpha(1.f - std::min(_travel / (2.f * DismissDistance), 0.6f));
    }
}

void SwipeUpToDismiss::OnEndDrag(PointerEvent& /*event*/) {
    if (!std::exchange(_isDragging, false)) {
        return;
    }
    if (_travel >= DismissDistance) {
        onDismissed.Raise();
        return;
    }
    _spring = Tween::AnchoredMoveY(*_rect, _restY, SpringSeconds).Ease(Ease::OutBack).Unscaled();
    if (_group) {
        Tween::Fade(*_group, 1.f, SpringSeconds).Unscaled();
    }
}

} // namespace Corvel
