/*
 * Scrolls content by moving its rectangle, and reads the offset back from where the content lies,
 * so moves by other code count too. Drag events place the content at once, while `GlideTo` only
 * sets a target. `OnLateUpdate` then does one of three things: measures the velocity of a drag,
 * steps a glide, or lets the content coast and spring back. It raises `Scrolled` when the offset
 * or range has changed. Drags and wheel turns that this view does not scroll along can pass to an
 * outer one.
 */
#include "engine/canvas/controls/ScrollView.h"

#include "engine/canvas/layout/Layout.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

/// The share of its speed that coasting content still has after a second.
constexpr float SpeedKeptPerSecond = 0.135f;
constexpr float RestSpeed = 4.f;
constexpr float RestDistance = 0.25f;
constexpr float SpringRate = 18.f;
constexpr float GlideRate = 14.f;
constexpr float VelocityTrackingRate = 20.f;
constexpr float Stretchiness = 0.55f;
constexpr float UnitsPerNotch = 220.f;

/// Offsets grow as the content moves left and up.
const Vector2 OffsetPerMove{-1.f, 1.f};

/// The farther the content is pulled past its end, the less it follows.
float Stretched(float pull, float viewSize) {
    // The result nears the view's size but never reaches it: a pull of 200 in a view of 400 moves
    // the content about 86. The minimum of 1 keeps an empty view from dividing by zero.
    const float size = std::max(viewSize, 1.f);
    return std::copysign((1.f - 1.f / (std::abs(pull) * Stretchiness / size + 1.f)) * size, pull);
}

/// One exact step of a critically damped spring towards zero.
void Spring(float& distance, float& velocity, float seconds) {
    const float decay = std::exp(-SpringRate * seconds);
    // Both results build on the old distance and velocity, so this comes before either is
    // overwritten.
    const float drift = (velocity + SpringRate * distance) * seconds;
    velocity = (velocity - SpringRate * drift) * decay;
    distance = (distance + drift) * decay;
}

} // namespace

ScrollView::ScrollView(RectTransform& content, LayoutAxis axis) : _content(content) {
    SetScrolls(axis, true);
}

Vector2 ScrollView::Range() const {
    return glm::max(ContentSize() - Viewport().Size(), Vector2{0.f});
}

Vector2 ScrollView::Offset() const {
    const Node& node = _content->Owner();
    const Rect& view = Viewport().GetRect();
    const Vector2 min = Vector2{node.LocalPosition()} + _content->GetRect().Min() * Vector2{node.LocalScale()};
    // Content smaller than the view rests where its pivot says.
    const Vector2 slack = glm::max(view.Size() - ContentSize(), Vector2{0.f}) * _content->PlacedPivot();
    // Vertical offsets count from the top. Content 1000 tall in a view of 400 has its low edge 600
    // below the view's at offset 0; moved up by 100, it is 500 below, which gives 100.
    const Vector2 rest = view.Min() + slack - Vector2{0.f, Range().y};
    return (min - rest) * OffsetPerMove;
}

void ScrollView::SetOffset(Vector2 offset) {
    StopMovement();
    // Shifts the start of a running drag along, so that the next drag event goes on from here
    // instead of jumping back. It must precede the move, which changes `Offset()`.
    _dragStartOffset += offset - Offset();
    MoveTo(offset);
}

void ScrollView::GlideTo(Vector2 offset) {
    _velocity = Vector2{0.f};
    // During a drag the target waits, since `OnLateUpdate` looks at the drag first.
    _glideTarget = Clamped(offset);
}

void ScrollView::Reveal(const RectTransform& part, Insets margin) {
    const Rect shown = part.ExtentIn(Viewport().Owner());
    const Rect wanted = Rect::FromMinMax(shown.Min() - margin.Min(), shown.Max() + margin.Max());
    const Rect view = Viewport().GetRect();
    Vector2 move{0.f};
    for (const LayoutAxis axis : {HorizontalAxis, VerticalAxis}) {
        if (!Scrolls(axis)) {
            continue;
        }
        // The content moves toward the low end (left, down) by what sticks out at the high end, and back.
        const float beyondHigh = wanted.Max()[axis] - view.Max()[axis];
        const float beyondLow = view.Min()[axis] - wanted.Min()[axis];
        // A part larger than the view cannot fit, so its top or left edge is lined up with the
        // view's.
        if (wanted.Size()[axis] > view.Size()[axis]) {
            move[axis] = axis == VerticalAxis ? -beyondHigh : beyondLow;
        } else if (beyondHigh > 0.f) {
            move[axis] = -beyondHigh;
        } else if (beyondLow > 0.f) {
            move[axis] = beyondLow;
        }
    }
    // A part that is already in view leaves any movement under way alone.
    if (move != Vector2{0.f}) {
        GlideTo(Offset() + move * OffsetPerMove);
    }
}

Vector2 ScrollView::NormalizedPosition() const {
    const Vector2 range = Range();
    const Vector2 offset = Offset();
    // Vertically 1 is the top: offset 150 of a range of 600 gives 0.75. Without a range, the
    // result is the left or the top.
    return {range.x > 0.f ? offset.x / range.x : 0.f, range.y > 0.f ? 1.f - offset.y / range.y : 1.f};
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPosition(HorizontalAxis, position.x);
    SetNormalizedPosition(VerticalAxis, position.y);
}

void ScrollView::SetNormalizedPosition(LayoutAxis axis, float position) {
    // The range must be up to date before a fraction of it is taken.
    Layout::Flush();
    Vector2 offset = Offset();
    offset[axis] = Range()[axis] * (axis == HorizontalAxis ? position : 1.f - position);
    SetOffset(offset);
}

void ScrollView::StopMovement() {
    _velocity = Vector2{0.f};
    _glideTarget.reset();
}

void ScrollView::OnPrepareDrag(PointerEvent& /*event*/) {
    _velocity = Vector2{0.f};
}

void ScrollView::OnBeginDrag(PointerEvent& event) {
    const Vector2 travel = glm::abs(event.position - event.pressPosition);
    // The longer axis of the travel decides, and a tie counts as vertical. If no outer view takes
    // a drag across, this one keeps it.
    const bool isAcross = !Scrolls(travel.x > travel.y ? HorizontalAxis : VerticalAxis);
    _forwardedTo = isAcross ? Outer() : nullptr;
    if (_forwardedTo) {
        _forwardedTo->OnBeginDrag(event);
        return;
    }
    if (!IsActiveAndEnabled()) {
        return;
    }
    StopMovement();
    _isDragging = true;
    _dragStartPointer = event.LocalPoint(Viewport().Owner());
    // `_lastOffset` starts here too, so that the first velocity measures only the drag.
    _dragStartOffset = _lastOffset = Offset();
    DragBegan.Raise();
}

void ScrollView::OnDrag(PointerEvent& event) {
    if (_forwardedTo) {
        _forwardedTo->OnDrag(event);
    }
    if (!_isDragging) {
        return;
    }
    const Vector2 moved = event.LocalPoint(Viewport().Owner()) - _dragStartPointer;
    // Reckoned from the start of the drag, not the last event, so the stretch past an end is
    // applied once and does not build up.
    const Vector2 wanted = _dragStartOffset + moved * OffsetPerMove;
    Vector2 offset = Clamped(wanted);
    if (_isElastic) {
        const Vector2 pull = wanted - offset;
        offset += Vector2{Stretched(pull.x, Viewport().Size().x), Stretched(pull.y, Viewport().Size().y)};
    }
    // An axis that does not scroll keeps its present offset.
    MoveTo(glm::mix(Offset(), offset, _scrolls));
}

void ScrollView::OnEndDrag(PointerEvent& event) {
    if (const Handle<ScrollView> outer = std::exchange(_forwardedTo, {})) {
        outer->OnEndDrag(event);
    }
    // Cleared before the event, so that handlers already find the view at liberty to glide.
    if (std::exchange(_isDragging, false)) {
        DragEnded.Raise();
    }
}

void ScrollView::OnWheel(Vector2 notches) {
    ScrollView* outer = Scrolls(VerticalAxis) ? nullptr : Outer();
    if (outer && notches.x == 0.f) {
        outer->OnWheel(notches);
    } else if (!_isDragging) {
        // A view that scrolls only sideways turns with the vertical wheel as well: notches of (0,
        // -1) move it 220 to the right, just as they move a vertical view 220 down.
        const Vector2 turn = Scrolls(VerticalAxis) ? Vector2{notches.x, -notches.y} : Vector2{notches.x - notches.y};
        GlideBy(turn * _scrolls * UnitsPerNotch);
    }
}

void ScrollView::OnLateUpdate() {
    const float seconds = Time::UnscaledDelta();
    // The velocity below is divided by the time, so a frame without any is skipped.
    if (!_content || seconds <= 0.f) {
        return;
    }
    Layout::Flush();
    if (_isDragging) {
        // Blends in the newest speed by its share of time: a frame of 0.02 s counts for 0.4. A
        // finger that stops before lifting thus loses its speed over a few frames.
        const float tracking = std::min(seconds * VelocityTrackingRate, 1.f);
        _velocity = glm::mix(_velocity, (Offset() - _lastOffset) / seconds, tracking);
    } else if (_glideTarget) {
        Glide(seconds);
    } else {
        Coast(seconds);
    }
    if (Offset() != _lastOffset || Range() != _lastRange) {
        _lastOffset = Offset();
        _lastRange = Range();
        Scrolled.Raise(NormalizedPosition());
    }
}

void ScrollView::OnDisable() {
    StopMovement();
    _isDragging = false;
    CanvasElement::OnDisable();
}

Vector2 ScrollView::ContentSize() const {
    return _content->Size() * Vector2{_content->Owner().LocalScale()};
}

Vector2 ScrollView::Clamped(Vector2 offset) const {
    return glm::clamp(offset, Vector2{0.f}, Range());
}

void ScrollView::MoveTo(Vector2 offset) {
    constexpr float RoundingNoise = 0.01f;
    Vector2 move = (offset - Offset()) * OffsetPerMove;
    // To raise the offset by 50, the content moves 50 left, which in a mirrored position is +50.
    if (_content->IsMirrored() && _content->ParentRect()) {
        // Offsets are the window's way round; a mirrored content's anchored position is not.
        move.x = -move.x;
    }
    // Content at rest comes through here every frame, and rounding alone must not move it.
    if (glm::length(move) > RoundingNoise) {
        _content->SetAnchoredPosition(_content->AnchoredPosition() + move);
    }
}

void ScrollView::Coast(float seconds) {
    Vector2 offset = Offset();
    const Vector2 inside = Clamped(offset);
    for (const LayoutAxis axis : {HorizontalAxis, VerticalAxis}) {
        // An axis that does not scroll counts as within its range, so nothing pulls it back.
        float beyond = Scrolls(axis) ? offset[axis] - inside[axis] : 0.f;
        float& velocity = _velocity[axis];
        if (std::abs(beyond) > RestDistance) {
            Spring(beyond, velocity, seconds);
            offset[axis] = inside[axis] + beyond;
        } else if (std::abs(velocity) > RestSpeed) {
            velocity *= std::pow(SpeedKeptPerSecond, seconds);
            offset[axis] += velocity * seconds;
        } else {
            velocity = 0.f;
            // Close enough and slow enough: it lands exactly on the end.
            offset[axis] -= beyond;
        }
    }
    if (!_isElastic && offset != Clamped(offset)) {
        // Only an axis still inside its range keeps its speed. This must come before the offset is
        // clamped, when both would compare equal.
        _velocity *= Vector2{glm::equal(offset, Clamped(offset))};
        offset = glm::mix(offset, Clamped(offset), _scrolls);
    }
    MoveTo(offset);
}

void ScrollView::Glide(float seconds) {
    // Clamped again, as the range may have changed since `GlideTo`. It is a copy, because
    // `SetOffset` clears the target.
    const Vector2 target = Clamped(*_glideTarget);
    if (glm::distance(Offset(), target) <= RestDistance) {
        SetOffset(target);
        return;
    }
    // The share left depends on time, not on the number of frames: about half the distance remains
    // after 0.05 s.
    MoveTo(glm::mix(target, Offset(), std::exp(-GlideRate * seconds)));
}

ScrollView* ScrollView::Outer() const {
    for (Node* node = Owner().Parent(); node; node = node->Parent()) {
        // Disabled views are passed over. The axis is not asked, since the view found decides for
        // itself whether to pass the event on.
        if (const auto view = node->Get<ScrollView>(); view && view->IsActiveAndEnabled()) {
            return view.Get();
        }
    }
    return nullptr;
}

} // namespace Corvel
