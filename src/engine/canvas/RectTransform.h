#pragma once

#include "engine/canvas/Anchor.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace Corvel {

class Canvas;
class CanvasElement;
class Graphic;
class Mask;

/// A rectangle anchored in its parent's. It drives the x and y of its node's local position, and follows when other
/// code moves the node; rotation, scale and z stay the node's own. Y is up.
///
/// While the interface reads from the right, the left of anchors, pivots and positions is where reading starts: each
/// rectangle takes the mirror image of its place, so that whole screens turn without knowing it. Sizes, the node's own
/// moves and what is drawn inside (sprites, the order of a text's letters) do not turn.
class RectTransform final : public Component {
public:
    /// The node's rectangle, which is added when it has none.
    static RectTransform& Of(Node& node);
    /// The node's rectangle, or null. It takes no handle, so a walk of many nodes reads no more than their components.
    static RectTransform* On(const Node& node);
    /// A new child node with a 100 x 100 rectangle in the middle.
    static RectTransform& Create(Node& parent, std::string name);

    /// Anchors are fractions of the parent's rectangle. Apart, they stretch this one with the parent.
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchors(Vector2 min, Vector2 max);
    void SetAnchorMin(Vector2 min) { SetAnchors(min, _anchorMax); }
    void SetAnchorMax(Vector2 max) { SetAnchors(_anchorMin, max); }

    /// The fraction of this rectangle that lies on the node's origin.
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);

    /// The pivot's offset from its place between the anchors.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    /// How much larger the rectangle is than the space between its anchors.
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 delta);

    /// The lower left corner's offset from the lower anchor, and the upper right one's from the upper anchor.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsets(Vector2 min, Vector2 max);
    void SetOffsetMin(Vector2 min) { SetOffsets(min, OffsetMax()); }
    void SetOffsetMax(Vector2 max) { SetOffsets(OffsetMin(), max); }

    Vector2 Size() const { return _rect.Size(); }
    void SetSize(Vector2 size);
    void SetSize(LayoutAxis axis, float size);

    /// Whether this rectangle and its contents are laid out from the right: the interface reads from the right, and
    /// neither it nor a rectangle above keeps to the left-to-right arrangement.
    bool IsMirrored() const { return _isMirrored; }
    /// For what reads the same in every language, and so must not turn: a map, a joystick, a scale of numbers.
    /// Everything inside keeps to it too.
    bool KeepsLeftToRight() const { return _keepsLeftToRight; }
    void SetKeepsLeftToRight(bool keeps);
    /// The pivot where it actually lies, which is on the other side while the rectangle is mirrored.
    Vector2 PlacedPivot() const;
    /// Makes this rectangle and those inside it take up the current reading direction. The canvas calls it when the
    /// direction turns.
    void FollowReadingDirection();

    /// Covers the parent, less the insets.
    void Stretch(const Insets& insets = {});
    /// Puts this rectangle's own `anchor` point on the parent's, plus `offset`, keeping its size.
    void Pin(Anchor anchor, Vector2 offset = Vector2{0.f});
    /// Places one axis, `inset` from the parent's left or top edge.
    void PlaceFromStart(LayoutAxis axis, float inset, float size);

    /// In the node's own space, where the pivot is the origin.
    const Rect& GetRect() const { return _rect; }
    /// Lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> WorldCorners() const;
    Vector3 WorldCenter() const;
    /// The smallest rectangle around this one in the space of `other`.
    Rect ExtentIn(const Node& other) const;

    /// Null when the parent node has no rectangle.
    RectTransform* ParentRect() const;
    /// The node's active and enabled elements.
    std::span<CanvasElement* const> Elements() const { return _elements; }
    /// Of those, as the canvas's walks ask of them: the first graphic and mask, or null.
    Graphic* FirstGraphic() const { return _graphic; }
    const Mask* FirstMask() const { return _mask; }
    /// Whether that graphic is a raycast target.
    bool IsGraphicRaycastTarget() const { return _isGraphicRaycastTarget; }
    /// Whether one of them is a `ContextElement`.
    bool ChangesContext() const { return _changesContext; }
    /// The canvas on the node, enabled or not, once it has woken; or null.
    Canvas* NodeCanvas() const { return _canvas; }
    /// Whether a walk for the pointer found nothing under this rectangle, itself included, that could stop it: no
    /// active graphic there is a raycast target. Whatever could make one appear (a node shown or moved in, an element
    /// enabled or switched) forgets it, here and in every rectangle above, so a walk may pass the rectangle unread.
    bool HoldsNoPointerStops() const { return _holdsNoPointerStops; }
    /// For the walk that found it so. It is written only when it changes, so that a screen that stands still keeps
    /// its lines clean.
    void NoteHoldsNoPointerStops(bool holdsNone) const {
        if (_holdsNoPointerStops != holdsNone) {
            _holdsNoPointerStops = holdsNone;
        }
    }

protected:
    void OnWake() override { Apply(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnChildrenChanged() override;

private:
    friend class Canvas;
    friend class CanvasElement;
    friend class Graphic;
    friend class Layout;

    /// Works out again what the walks ask of the elements, as one is enabled, disabled or changed.
    void RestateElements();
    /// What may now stop the pointer here is unknown, and so is what may under every rectangle above.
    void ForgetPointerStops();

    Rect ParentArea() const;
    Vector2 AnchorOrigin(const Rect& parent) const;
    bool ReadsMirrored() const;
    /// Turns an offset between the anchored position's frame and the parent's, both ways.
    Vector2 Placed(Vector2 offset) const;
    static void FollowReadingDirectionBelow(const Node& node);
    void FollowNode();
    void Apply();
    void AnnounceResize();

    // What a canvas's walk asks of every node comes first, beside the component's own fields, which the walk's search
    // for the rectangle reads anyway: so the walk reads two lines of the rectangle, and neither the list of elements
    // nor any element that changes nothing.
    Graphic* _graphic = nullptr;
    const Mask* _mask = nullptr;
    Canvas* _canvas = nullptr;
    bool _isGraphicRaycastTarget = false;
    bool _changesContext = false;
    mutable bool _holdsNoPointerStops = false;

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _anchoredPosition{0.f};
    Vector2 _sizeDelta{100.f};

    Rect _rect;
    /// Where this rectangle last put its node. Any difference is a move by other code.
    Vector2 _drivenPosition{0.f};
    const Node* _placedUnder = nullptr;
    std::vector<CanvasElement*> _elements;
    bool _isLayoutQueued = false;
    bool _keepsLeftToRight = false;
    bool _isMirrored = false;
    /// Whether the anchored position was last turned into the node's position as a mirror image.
    bool _isPlacedMirrored = false;
};

} // namespace Corvel
