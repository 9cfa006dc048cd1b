#pragma once

#include "engine/canvas/RectTransform.h"
#include "engine/math/Color.h"

namespace Corvel {
class LayoutElement;
}

namespace Corvel::Kit {

/// The work behind a widget's placing calls. It remembers what the chain has said, so that their order is free.
class Placement {
public:
    explicit Placement(RectTransform& rect) : _rect(&rect) {}

    RectTransform& GetRect() const { return *_rect; }

    void SetSize(LayoutAxis axis, float size);
    /// Puts the widget's `ownPoint` on its parent's `anchor`, plus `offset`.
    void Pin(Anchor anchor, Vector2 ownPoint, Vector2 offset);
    void PinInside(Anchor anchor, Vector2 inset);
    void Fill(const Insets& insets);
    void Dock(Anchor side, float thickness, float inset, float margin);
    void Grow(float share);
    void Expand(LayoutAxis axis);
    void Hug(LayoutAxis axis);
    void HugUpTo(LayoutAxis axis, float most);

    void Pad(const Insets& padding);
    void Align(Anchor alignment);
    void Tint(const Color& color);
    void Tilt(float degrees);
    void Clip(float radius);
    void Shine();
    void Lift(int sortingOrder);

private:
    bool IsInGroup() const;
    LayoutElement& Element() const;
    void LeaveGroup();
    void KeepPinned();

    RectTransform* _rect;
    std::array<bool, 2> _isSized{};
    bool _isPinned = false;
    Vector2 _ownPoint{0.5f};
    Vector2 _offset{0.f};
};

} // namespace Corvel::Kit
