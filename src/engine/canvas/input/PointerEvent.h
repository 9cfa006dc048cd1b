#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"

namespace Corvel {

class Node;

/// One press of the pointer, from down to up. Positions are screen pixels from the bottom left.
struct PointerEvent {
    /// There is one pointer.
    int pointerId = 0;
    Vector2 position{0.f};
    Vector2 pressPosition{0.f};
    /// The movement in this frame.
    Vector2 delta{0.f};
    bool isDragging = false;
    /// The graphic's node under the pointer now.
    Handle<Node> hit;
    /// The node that took the press. Clearing it cancels the release and the click.
    Handle<Node> pressed;

    /// The pointer's position in the space of a node on a canvas.
    Vector2 LocalPoint(const Node& node) const;
};

/// Events go to the nearest node at or above the graphic that was hit which has an enabled component with the
/// interface, and there to every such component.
class IPressHandler {
public:
    virtual ~IPressHandler() = default;

    virtual void OnPointerDown(PointerEvent& /*event*/) {}
    virtual void OnPointerUp(PointerEvent& /*event*/) {}
    /// After the release, when that is over the node that took the press.
    virtual void OnPointerClick(PointerEvent& /*event*/) {}
};

/// Sent to every node at or above the graphic. Like a finger, the pointer is over something only while it is down.
class IHoverHandler {
public:
    virtual ~IHoverHandler() = default;

    virtual void OnPointerEnter(PointerEvent& /*event*/) {}
    virtual void OnPointerExit(PointerEvent& /*event*/) {}
};

/// A drag that starts on another node than the pressed one ends that press, without a click. A handler that will not
/// be dragged now clears `isDragging` in `OnBeginDrag`: the press then goes on as though it had no drag handler.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;

    /// At the press, before it is known whether a drag follows.
    virtual void OnPrepareDrag(PointerEvent& /*event*/) {}
    virtual void OnBeginDrag(PointerEvent& /*event*/) {}
    virtual void OnDrag(PointerEvent& /*event*/) {}
    virtual void OnEndDrag(PointerEvent& /*event*/) {}
};

class IWheelHandler {
public:
    virtual ~IWheelHandler() = default;

    virtual void OnWheel(Vector2 notches) = 0;
};

} // namespace Corvel
