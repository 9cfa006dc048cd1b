#pragma once

#include "engine/scene/Node.h"
#include "ui/kit/Placement.h"

#include <concepts>
#include <string>

namespace Corvel::Kit {

/// What a builder returns: a new node to place with a chain of calls, to build into, and to keep a handle to.
/// It converts to `Node&`, and to a `Handle` of its main component `T`, its node, or any component that the node has.
/// It is for the length of a `Build` function: never store one.
template <class Self, class T>
class BasicWidget {
public:
    explicit BasicWidget(T& main) : _main(&main), _placement(RectTransform::Of(main.Owner())) {}
    /// Carries on the chain of another widget of the same node.
    BasicWidget(T& main, const Placement& placement) : _main(&main), _placement(placement) {}

    T* operator->() const { return _main; }
    T& operator*() const { return *_main; }
    Node& GetNode() const { return _main->Owner(); }
    RectTransform& GetRect() const { return _placement.GetRect(); }
    const Placement& GetPlacement() const { return _placement; }

    operator Node&() const { return GetNode(); }
    operator Handle<Node>() const { return GetNode(); }
    template <std::derived_from<Component> U>
    operator Handle<U>() const {
        if constexpr (std::derived_from<T, U>) {
            return *_main;
        } else {
            return *GetNode().template Get<U>();
        }
    }

    /// Adds a component to the node, and returns that.
    template <class U, class... Arguments>
    U& Add(Arguments&&... arguments) const {
        return GetNode().template Add<U>(std::forward<Arguments>(arguments)...);
    }

    Self Width(float width) { return With(&Placement::SetSize, HorizontalAxis, width); }
    Self Height(float height) { return With(&Placement::SetSize, VerticalAxis, height); }
    Self Size(float width, float height) {
        Width(width);
        return Height(height);
    }
    Self Size(float side) { return Size(side, side); }

    /// Inside the parent, `x` and `y` in from the anchor's edges; along a centred axis they count right and up.
    /// A text, row or column that was given no size takes that of its content.
    Self At(Anchor anchor, float x = 0.f, float y = 0.f) { return With(&Placement::PinInside, anchor, Vector2{x, y}); }
    /// With its middle on the parent's anchor, then `x` to the right and `y` up: for badges and ribbons.
    Self On(Anchor anchor, float x = 0.f, float y = 0.f) {
        return With(&Placement::Pin, anchor, Vector2{0.5f}, Vector2{x, y});
    }
    /// Outside the parent, its middle level with the middle of the parent's `side`, `gap` away from that side: for a
    /// label beside a button.
    Self Beside(Anchor side, float gap = 0.f) {
        const Vector2 point = AnchorPoint(side);
        const Vector2 outward{point.x * 2.f - 1.f, point.y * 2.f - 1.f};
        return With(&Placement::Pin, side, Vector2{1.f - point.x, 1.f - point.y}, outward * gap);
    }
    Self Fill(const Insets& insets) { return With(&Placement::Fill, insets); }
    Self Fill(float inset = 0.f) { return Fill(Insets::All(inset)); }
    /// A band along one side of the parent, `inset` from that side and `margin` from its two ends.
    Self Dock(Anchor side, float thickness, float inset = 0.f, float margin = 0.f) {
        return With(&Placement::Dock, side, thickness, inset, margin);
    }

    /// In a row or a column: takes a share of the room that the others leave.
    Self Grow(float share = 1.f) { return With(&Placement::Grow, share); }
    /// In a column: as wide as the column. In a row: as high as the row.
    Self Wide() { return With(&Placement::Expand, HorizontalAxis); }
    Self Tall() { return With(&Placement::Expand, VerticalAxis); }
    /// As wide, or as high, as its content.
    Self HugWidth() { return With(&Placement::Hug, HorizontalAxis); }
    Self HugHeight() { return With(&Placement::Hug, VerticalAxis); }
    /// As wide as its content, and no wider than `most`: a longer text shrinks.
    Self HugWidth(float most) { return With(&Placement::HugUpTo, HorizontalAxis, most); }

    /// Room inside a row, column or grid.
    Self Pad(const Insets& padding) { return With(&Placement::Pad, padding); }
    Self Pad(float padding) { return Pad(Insets::All(padding)); }
    /// Where the children of a row, column or grid gather, or where a text sits.
    Self Align(Anchor alignment) { return With(&Placement::Align, alignment); }

    Self Tint(const Color& color) { return With(&Placement::Tint, color); }
    Self Tilt(float degrees) { return With(&Placement::Tilt, degrees); }
    /// Cuts off whatever its children draw outside it.
    Self Clip(float cornerRadius = 0.f) { return With(&Placement::Clip, cornerRadius); }
    Self Shine() { return With(&Placement::Shine); }
    /// Gives it a sorting order of its own, to draw it over a model or particles.
    Self Lift(int sortingOrder) { return With(&Placement::Lift, sortingOrder); }

    Self Named(std::string name) {
        GetNode().SetName(std::move(name));
        return static_cast<Self&>(*this);
    }
    Self Hidden() {
        GetNode().SetActive(false);
        return static_cast<Self&>(*this);
    }

private:
    template <class Step, class... Arguments>
    Self With(Step step, const Arguments&... arguments) {
        (_placement.*step)(arguments...);
        return static_cast<Self&>(*this);
    }

    T* _main;
    Placement _placement;
};

template <class T = RectTransform>
class Widget : public BasicWidget<Widget<T>, T> {
public:
    using BasicWidget<Widget<T>, T>::BasicWidget;
};

/// A new child node with a component of your own, to be placed like any other widget.
template <class T, class... Arguments>
Widget<T> Make(Node& parent, std::string name, Arguments&&... arguments) {
    return Widget<T>(
        RectTransform::Create(parent, std::move(name)).Owner().Add<T>(std::forward<Arguments>(arguments)...));
}

/// A node that was built elsewhere, such as a nested template, to be placed like any other widget.
inline Widget<> Place(Node& node) {
    return Widget<>(RectTransform::Of(node));
}

} // namespace Corvel::Kit
