#pragma once

#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/input/PointerEvent.h"
#include "engine/object/Event.h"

#include <optional>

namespace Corvel {

/// Moves its content inside the content's parent, the viewport: by dragging, with inertia and elastic ends, and by the
/// wheel. A drag across its direction goes to the scroll view around it. It runs in real time.
class ScrollView final : public CanvasElement, public IDragHandler, public IWheelHandler {
public:
    /// The content has moved or changed size; the argument is the normalised position.
    Event<Vector2> Scrolled;
    Event<> DragBegan;
    Event<> DragEnded;

    ScrollView(RectTransform& content, LayoutAxis axis);

    RectTransform& Content() const { return *_content; }
    RectTransform& Viewport() const { return *_content->ParentRect(); }

    bool Scrolls(LayoutAxis axis) const { return _scrolls[axis] != 0.f; }
    /// Whether the player can move it along the axis.
    void SetScrolls(LayoutAxis axis, bool scrolls) { _scrolls[axis] = scrolls ? 1.f : 0.f; }
    /// When false, it stops dead at its ends.
    void SetElastic(bool elastic) { _isElastic = elastic; }

    /// How far the content can travel.
    Vector2 Range() const;
    /// How far the view is from the content's left and top edges: from 0 to `Range`, and beyond while stretched.
    Vector2 Offset() const;
    void SetOffset(Vector2 offset);
    /// Eases to an offset.
    void GlideTo(Vector2 offset);
    /// Eases on from where it was heading.
    void GlideBy(Vector2 offset) { GlideTo(Heading() + offset); }
    /// Where it comes to rest: the end of its glide, or where it stands.
    Vector2 Heading() const { return _glideTarget.value_or(Offset()); }
    /// Eases just far enough that `part`, somewhere in the content, shows whole with `margin` around it, in the
    /// view's units; one larger than the view shows its top or its left.
    void Reveal(const RectTransform& part, Insets margin);

    /// (0, 0) shows the content's lower left and (1, 1) its upper right.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    void SetNormalizedPosition(LayoutAxis axis, float position);

    /// Of the offset, in units a second.
    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    void StopMovement();
    bool IsDragging() const { return _isDragging; }

    void OnPrepareDrag(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void OnWheel(Vector2 notches) override;

protected:
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    Vector2 ContentSize() const;
    Vector2 Clamped(Vector2 offset) const;
    void MoveTo(Vector2 offset);
    void Coast(float seconds);
    void Glide(float seconds);
    ScrollView* Outer() const;

    Handle<RectTransform> _content;
    Vector2 _scrolls{0.f};
    bool _isElastic = true;

    Vector2 _velocity{0.f};
    std::optional<Vector2> _glideTarget;
    bool _isDragging = false;
    Handle<ScrollView> _forwardedTo;
    Vector2 _dragStartPointer{0.f};
    Vector2 _dragStartOffset{0.f};
    Vector2 _lastOffset{0.f};
    Vector2 _lastRange{0.f};
};

} // namespace Corvel
