/*
 * Turns placing calls into anchors, pivots, sizes and layout settings on one RectTransform. A node
 * inside a layout group is sized through its LayoutElement, and a free one through its anchors or
 * a ContentFitter; Pin, Fill and Dock take a node out of its group first. The flags for sized axes
 * and pinning, with the stored own point and offset, let a later call correct what an earlier one
 * set. SetSize, Pin and Hug on a free node therefore end in KeepPinned, which works out the
 * position anew.
 */
#include "ui/kit/Placement.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/effects/RectMask.h"
#include "engine/canvas/effects/ShineEffect.h"
#include "engine/canvas/layout/Fitters.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

namespace Corvel::Kit {
namespace {

/// Turns distances from an anchor's edges into an offset; along a centred axis they count right and up.
Vector2 Inward(Anchor anchor, Vector2 distance) {
    // Distances from a right or top edge are negated: for the right anchor, (20, 10) becomes (-20,
    // 10).
    const Vector2 point = AnchorPoint(anchor);
    return {point.x == 1.f ? -distance.x : distance.x, point.y == 1.f ? -distance.y : distance.y};
}

} // namespace

void Placement::SetSize(LayoutAxis axis, float size) {
    // Remembered so that a later Pin keeps this size instead of hugging the content.
    _isSized[axis] = true;
    // A fitter still active on this axis would replace the size with that of the content.
    if (const auto fitter = _rect->Owner().Get<ContentFitter>()) {
        fitter->SetFits(axis, false);
    }
    Vector2 min = _rect->AnchorMin();
    Vector2 max = _rect->AnchorMax();
    // Both anchors meet at their midpoint, so 0 to 1 becomes 0.5, and the size no longer depends
    // on the parent. The other axis is left as it was.
    min[axis] = max[axis] = (min[axis] + max[axis]) * 0.5f;
    _rect->SetAnchors(min, max);
    _rect->SetSize(axis, size);
    if (IsInGroup()) {
        Element().SetFixed(axis, size);
    }
    KeepPinned();
}

void Placement::Pin(Anchor anchor, Vector2 ownPoint, Vector2 offset) {
    LeaveGroup();
    _isPinned = true;
    _ownPoint = ownPoint;
    _offset = offset;
    // Both values are read before the anchors change. Once the anchors coincide the stretch is
    // zero, and the size delta alone carries the size.
    const Vector2 size = _rect->Size();
    const Vector2 stretch = _rect->AnchorMax() - _rect->AnchorMin();
    _rect->SetAnchors(AnchorPoint(anchor), AnchorPoint(anchor));
    _rect->SetSizeDelta(size);
    // What filled its parent until now has no size of its own, so its content gives it one.
    for (const LayoutAxis axis : {HorizontalAxis, VerticalAxis}) {
        if (stretch[axis] > 0.f && !_isSized[axis]) {
            Hug(axis);
        }
    }
    KeepPinned();
}

void Placement::PinInside(Anchor anchor, Vector2 inset) {
    Pin(anchor, AnchorPoint(anchor), Inward(anchor, inset));
}

void Placement::Fill(const Insets& insets) {
    LeaveGroup();
    // Without this, a later SetSize would move the widget back to its old pin.
    _isPinned = false;
    _rect->Stretch(insets);
}

void Placement::Dock(Anchor side, float thickness, float inset, float margin) {
    // Stretches both axes first; the code below then gathers the axis across the side onto that
    // edge, so the margin remains along the side alone.
    Fill(Insets::All(margin));
    const LayoutAxis across = side == Anchor::Left || side == Anchor::Right ? HorizontalAxis : VerticalAxis;
    Vector2 min = _rect->AnchorMin();
    Vector2 max = _rect->AnchorMax();
    const float edge = min[across] = max[across] = AnchorPoint(side)[across];
    _rect->SetAnchors(min, max);
    _rect->SetSize(across, thickness);
    Vector2 position = _rect->AnchoredPosition();
    // The second term makes up for the pivot. On the right side with thickness 100, inset 20 and
    // pivot 0.5 this gives -20 + (0.5 - 1) * 100 = -70, so the widget covers -120 to -20 from the
    // edge.
    position[across] = Inward(side, Vector2{inset})[across] + (_rect->Pivot()[across] - edge) * thickness;
    _rect->SetAnchoredPosition(position);
}

void Placement::Grow(float share) {
    // The node needs a parent here. One without a line is treated as horizontal.
    const auto line = _rect->Owner().Parent()->Get<LinearLayout>();
    const LayoutAxis axis = line ? line->Direction() : HorizontalAxis;
    // With a fixed size of 0 the whole extent comes from the share, so equal shares give equal
    // parts whatever their content.
    Element().SetFixed(axis, 0.f);
    Element().SetFlexible(axis, share);
}

void Placement::Expand(LayoutAxis axis) {
    Element().SetFixed(axis, 0.f);
    Element().SetFlexible(axis, 1.f);
}

void Placement::Hug(LayoutAxis axis) {
    // Takes back an earlier SetSize, so that a later Pin may hug this axis again.
    _isSized[axis] = false;
    if (IsInGroup()) {
        Element().SetMin(axis, -1.f);
        Element().SetPreferred(axis, -1.f);
        Element().SetFlexible(axis, 0.f);
        return;
    }
    Node& node = _rect->Owner();
    const auto fitter = node.Get<ContentFitter>();
    (fitter ? *fitter : node.Add<ContentFitter>(false, false)).SetFits(axis, true);
    KeepPinned();
}

void Placement::HugUpTo(LayoutAxis axis, float most) {
    Hug(axis);
    // Inside a group Hug works through the layout element and adds no fitter, so the limit applies
    // there only if the node already had one.
    if (const auto fitter = _rect->Owner().Get<ContentFitter>()) {
        fitter->SetLimit(axis, most);
    }
}

void Placement::Pad(const Insets& padding) {
    if (const auto group = _rect->Owner().Get<LayoutGroup>()) {
        group->SetPadding(padding);
    }
}

void Placement::Align(Anchor alignment) {
    // A group takes precedence: a label on the same node is aligned only when there is no group.
    // The cast relies on Anchor and TextAlign using the same values.
    if (const auto group = _rect->Owner().Get<LayoutGroup>()) {
        group->SetAlignment(alignment);
    } else if (const auto label = _rect->Owner().Get<Label>()) {
        label->SetAlignment(static_cast<TextAlign>(alignment));
    }
}

void Placement::Tint(const Color& color) {
    if (const auto graphic = _rect->Owner().Get<Graphic>()) {
        graphic->SetColor(color);
    }
}

void Placement::Tilt(float degrees) {
    _rect->Owner().SetLocalEulerAngles({0.f, 0.f, degrees});
}

void Placement::Clip(float radius) {
    _rect->Owner().Add<RectMask>().SetCornerRadius(radius);
}

void Placement::Shine() {
    _rect->Owner().Add<ShineEffect>();
}

void Placement::Lift(int sortingOrder) {
    auto& canvas = _rect->Owner().GetOrAdd<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(sortingOrder);
}

bool Placement::IsInGroup() const {
    const Node* parent = _rect->Owner().Parent();
    const auto element = _rect->Owner().Get<LayoutElement>();
    // A child that ignores the layout counts as free, even though its parent has a group. After
    // LeaveGroup, sizes therefore go to the rect alone.
    return parent && parent->Get<LayoutGroup>() && !(element && element->IgnoresLayout());
}

LayoutElement& Placement::Element() const {
    return _rect->Owner().GetOrAdd<LayoutElement>();
}

void Placement::LeaveGroup() {
    if (IsInGroup()) {
        Element().SetIgnoreLayout(true);
    }
}

/// The pivot stays in the middle, where a press or a pop scales best, unless the size is not known yet.
void Placement::KeepPinned() {
    if (!_isPinned) {
        return;
    }
    const auto fitter = _rect->Owner().Get<ContentFitter>();
    Vector2 pivot{0.5f};
    for (const LayoutAxis axis : {HorizontalAxis, VerticalAxis}) {
        // A fitted axis may change size later without a call to this class. With the pivot on the
        // own point, that point stays in place while the widget grows.
        if (fitter && fitter->Fits(axis)) {
            pivot[axis] = _ownPoint[axis];
        }
    }
    _rect->SetPivot(pivot);
    // Moves from the own point to the pivot. For a size of 200 x 100, own point (1, 1) and offset
    // (-20, -10), a centred pivot lands at (-120, -60). On a fitted axis the second term is zero,
    // and the offset is used as it is.
    _rect->SetAnchoredPosition(_offset + (pivot - _ownPoint) * _rect->Size());
}

} // namespace Corvel::Kit
