/*
 * Turns anchors, pivot, offset and size delta into a node's local position and a rectangle around
 * its pivot, mirrored where reading runs from the right. Setters store unmirrored values and end
 * in Apply, which first takes in any move made on the node itself. A changed rectangle is passed
 * down to the child rectangles, then to the elements here and to the layout. Knowledge about
 * pointer stops travels the other way: a change clears it in the rectangles above.
 */
#include "engine/canvas/RectTransform.h"

#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/ReadingDirection.h"
#include "engine/canvas/effects/Mask.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Corvel {

RectTransform& RectTransform::Of(Node& node) {
    if (const auto existing = node.Get<RectTransform>()) {
        return *existing;
    }
    auto& added = node.Add<RectTransform>();
    // Applied at once, since OnEnable does so only when the mirroring has changed.
    added.Apply();
    return added;
}

// Unlike Of, it adds nothing and gives null when the node has no rectangle.
RectTransform* RectTransform::On(const Node& node) {
    for (const Ref<Component>& component : node.Components()) {
        if (auto* rect = dynamic_cast<RectTransform*>(component.Get())) {
            return rect;
        }
    }
    return nullptr;
}

RectTransform& RectTransform::Create(Node& parent, std::string name) {
    return Of(parent.CreateChild(std::move(name)));
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    _anchorMin = min;
    _anchorMax = max;
    Apply();
}

void RectTransform::SetPivot(Vector2 pivot) {
    _pivot = pivot;
    Apply();
}

Vector2 RectTransform::AnchoredPosition() const {
    // Adds whatever the node has moved since it was last placed. Mirrored, a stored x of 5 and a
    // move of 10 to the right give -5.
    return _anchoredPosition + Placed(Vector2{Owner().LocalPosition()} - _drivenPosition);
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    // Takes in a pending move first; otherwise Apply would add it on top of the new position.
    FollowNode();
    _anchoredPosition = position;
    Apply();
}

void RectTransform::SetSizeDelta(Vector2 delta) {
    _sizeDelta = delta;
    Apply();
}

Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - _sizeDelta * _pivot;
}

Vector2 RectTransform::OffsetMax() const {
    return OffsetMin() + _sizeDelta;
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    // Apply is left to the call below, which needs the new delta. Offsets of 10 and -10 with a
    // pivot of 0.5 give a delta of -20 and a position of 0.
    _sizeDelta = max - min;
    SetAnchoredPosition(min + _sizeDelta * _pivot);
}

void RectTransform::SetSize(Vector2 size) {
    // Takes off what the anchors already give: a size of 200 in a parent 300 wide, stretched from
    // 0 to 1, is a delta of -100.
    SetSizeDelta(size - ParentArea().Size() * (_anchorMax - _anchorMin));
}

void RectTransform::SetSize(LayoutAxis axis, float size) {
    _sizeDelta[axis] = size - ParentArea().Size()[axis] * (_anchorMax[axis] - _anchorMin[axis]);
    Apply();
}

void RectTransform::Stretch(const Insets& insets) {
    _anchorMin = Vector2{0.f};
    _anchorMax = Vector2{1.f};
    SetOffsets(insets.Min(), -insets.Max());
}

void RectTransform::Pin(Anchor anchor, Vector2 offset) {
    _anchorMin = _anchorMax = _pivot = AnchorPoint(anchor);
    // With both anchors on one point the parent adds nothing, so the delta has to hold the whole
    // size.
    _sizeDelta = Size();
    SetAnchoredPosition(offset);
}

void RectTransform::PlaceFromStart(LayoutAxis axis, float inset, float size) {
    const bool isHorizontal = axis == HorizontalAxis;
    Vector2 position = AnchoredPosition();
    // Start means left or top. An inset of 10 and a size of 40 with a pivot of 0.5 give 30 across,
    // or -30 down from the top.
    position[axis] = isHorizontal ? inset + size * _pivot.x : -inset - size * (1.f - _pivot.y);
    _anchorMin[axis] = _anchorMax[axis] = isHorizontal ? 0.f : 1.f;
    _sizeDelta[axis] = size;
    SetAnchoredPosition(position);
}

void RectTransform::SetKeepsLeftToRight(bool keeps) {
    if (std::exchange(_keepsLeftToRight, keeps) != keeps) {
        Apply();
    }
}

Vector2 RectTransform::PlacedPivot() const {
    return _isPlacedMirrored ? Vector2{1.f - _pivot.x, _pivot.y} : _pivot;
}

void RectTransform::FollowReadingDirection() {
    // The parent turns before its children, because ReadsMirrored looks at the parent's flag.
    Apply();
    FollowReadingDirectionBelow(Owner());
}

void RectTransform::FollowReadingDirectionBelow(const Node& node) {
    for (const auto& child : node.Children()) {
        if (const auto rect = child->Get<RectTransform>()) {
            rect->FollowReadingDirection();
        } else {
            // A node without a rectangle does not stop the turn: those under it read as roots of their own.
            FollowReadingDirectionBelow(*child);
        }
    }
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const auto corner = [this](float x, float y) { return Owner().TransformPoint({x, y, 0.f}); };
    const Vector2 min = _rect.Min();
    const Vector2 max = _rect.Max();
    // Lower left, upper left, upper right, lower right, as seen in local space.
    return {corner(min.x, min.y), corner(min.x, max.y), corner(max.x, max.y), corner(max.x, min.y)};
}

Vector3 RectTransform::WorldCenter() const {
    return Owner().TransformPoint({_rect.Center(), 0.f});
}

Rect RectTransform::ExtentIn(const Node& other) const {
    std::array<Vector2, 4> corners;
    std::ranges::transform(WorldCorners(), corners.begin(),
                           [&](Vector3 corner) { return Vector2{other.InverseTransformPoint(corner)}; });
    // For a rectangle tilted against `other`, this is the upright box around it.
    return Rect::Around(corners);
}

// Only the direct parent counts, so a node without a rectangle in between makes this one a root.
RectTransform* RectTransform::ParentRect() const {
    Node* parent = Owner().Parent();
    return parent ? parent->Get<RectTransform>().Get() : nullptr;
}

void RectTransform::OnEnable() {
    // The direction may have turned while the node was hidden.
    if (ReadsMirrored() != _isMirrored) {
        Apply();
    }
    Layout::MarkDirty(*this);
}

void RectTransform::OnDisable() {
    if (RectTransform* parent = ParentRect()) {
        Layout::MarkDirty(*parent);
    }
}

// A graphic that shows is enabled, which restates its rectangle's elements; one moved in while shown is not.
void RectTransform::OnParentChanged() {
    ForgetPointerStops();
    Apply();
}

void RectTransform::OnChildrenChanged() {
    Layout::MarkDirty(*this);
}

Rect RectTransform::ParentArea() const {
    const RectTransform* parent = ParentRect();
    // A root gets an empty area, which leaves its size to the delta alone.
    return parent ? parent->_rect : Rect{};
}

Vector2 RectTransform::AnchorOrigin(const Rect& parent) const {
    Vector2 min = _anchorMin;
    Vector2 max = _anchorMax;
    if (_isPlacedMirrored) {
        // The anchors swap as they flip: 0 to 0.25 becomes 0.75 to 1. With a pivot of 0, placed as
        // 1, the origin in a parent from 0 to 400 moves from 0 to 400.
        min.x = 1.f - _anchorMax.x;
        max.x = 1.f - _anchorMin.x;
    }
    return parent.Min() + parent.Size() * (min + (max - min) * PlacedPivot());
}

bool RectTransform::ReadsMirrored() const {
    if (_keepsLeftToRight || !ReadingDirection::IsRightToLeft()) {
        return false;
    }
    const RectTransform* parent = ParentRect();
    // Mirroring passes from parent to child, so everything placed under a rectangle that keeps
    // left to right keeps it too.
    return !parent || parent->_isMirrored;
}

Vector2 RectTransform::Placed(Vector2 offset) const {
    // The flip undoes itself, so it serves both from stored to placed offsets and back.
    return _isPlacedMirrored ? Vector2{-offset.x, offset.y} : offset;
}

void RectTransform::FollowNode() {
    const Vector2 position{Owner().LocalPosition()};
    // Under a new parent, a node that kept its place in the world has a new local position; any other keeps its
    // anchored one.
    const bool isReparented = std::exchange(_placedUnder, Owner().Parent()) != Owner().Parent();
    if (isReparented && position != _drivenPosition) {
        // Set before the next line, as AnchorOrigin and Placed both read it.
        _isPlacedMirrored = ReadsMirrored() && ParentRect();
        _anchoredPosition = Placed(position - AnchorOrigin(ParentArea()));
    } else {
        _anchoredPosition = AnchoredPosition();
    }
    // Updated last, because AnchoredPosition measures the move against the old value.
    _drivenPosition = position;
}

void RectTransform::Apply() {
    FollowNode();
    const bool wasMirrored = std::exchange(_isMirrored, ReadsMirrored());
    // A root can read mirrored, and so turn its children, but has no parent area in which to
    // mirror its own place.
    _isPlacedMirrored = _isMirrored && ParentRect();
    const Rect parent = ParentArea();
    const Vector2 position = AnchorOrigin(parent) + Placed(_anchoredPosition);
    if (position != _drivenPosition) {
        _drivenPosition = position;
        // Depth stays as the node has it; only x and y are driven from here.
        Owner().SetLocalPosition({position, Owner().LocalPosition().z});
    }

    const Vector2 size = parent.Size() * (_anchorMax - _anchorMin) + _sizeDelta;
    const Vector2 pivot = PlacedPivot();
    // Local space starts at the pivot: 200 by 100 with a pivot of 0.5 gives a corner at (-100,
    // -50).
    const Rect rect{-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    // A turn counts even when the rectangle stays equal, since children and image fills depend on
    // the direction.
    if (rect != _rect || _isMirrored != wasMirrored) {
        // Stored before the announcement, because the children read it through ParentArea.
        _rect = rect;
        AnnounceResize();
    }
}

void RectTransform::RestateElements() {
    // Keeps the answers at hand; they go stale when an element changes, until this runs again.
    _graphic = FindElement<Graphic>(*this);
    _mask = FindElement<Mask>(*this);
    _isGraphicRaycastTarget = _graphic && _graphic->IsRaycastTarget();
    _changesContext = std::ranges::any_of(_elements, &CanvasElement::ChangesContext);
    // Only a target, or a canvas or group that may uncover what lies beneath, can add a stop: a graphic switched off
    // or a plain one switched on adds none.
    if (_isGraphicRaycastTarget || _changesContext) {
        ForgetPointerStops();
    }
}

// Every rectangle above, though nodes without one stand between: what the walk knows of a rectangle covers all nodes
// under it. A hidden child is not walked, so a rectangle may hold no stops while one below it is unknown: the chain
// is always followed to the top.
void RectTransform::ForgetPointerStops() {
    _holdsNoPointerStops = false;
    for (const Node* node = Owner().Parent(); node; node = node->Parent()) {
        if (RectTransform* rect = On(*node); rect && rect->_holdsNoPointerStops) {
            rect->_holdsNoPointerStops = false;
        }
    }
}

void RectTransform::AnnounceResize() {
    for (const auto& child : Owner().Children()) {
        if (const auto rect = child->Get<RectTransform>()) {
            // A child whose own rectangle comes out the same stops the descent there.
            rect->Apply();
        }
    }
    for (CanvasElement* element : _elements) {
        element->OnResized();
    }
    Layout::MarkDirty(*this);
}

} // namespace Corvel
