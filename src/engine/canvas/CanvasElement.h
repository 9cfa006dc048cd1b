#pragma once

#include "engine/canvas/RectTransform.h"

namespace Corvel {

struct CanvasContext;

/// What an element asks of a layout along one axis. A negative value is no opinion.
struct LayoutSize {
    float min = -1.f;
    float preferred = -1.f;
    /// The element's share of the room that is left over.
    float flexible = -1.f;

    bool operator==(const LayoutSize&) const = default;
};

/// The kinds of element that the canvas looks for on every node, every frame.
enum class CanvasRole { Other, Graphic, MeshEffect, Mask, LayoutGroup, LayoutElement, Fitter };

/// A component that takes part in the layout or the drawing of its node's rectangle while it is enabled.
/// Overrides of `OnEnable` and `OnDisable` call these.
class CanvasElement : public Component {
public:
    RectTransform& GetRectTransform() const;
    const Rect& GetRect() const { return GetRectTransform().GetRect(); }
    CanvasRole Role() const { return _role; }

    /// Asks for a layout pass, because `Measure` would now answer differently.
    void SetLayoutDirty();
    /// Widths are settled before heights are measured.
    virtual LayoutSize Measure(LayoutAxis /*axis*/) const { return {}; }
    /// Whether it is a `ContextElement`, which changes what the node and everything under it inherit.
    bool ChangesContext() const { return _changesContext; }

protected:
    explicit CanvasElement(CanvasRole role = CanvasRole::Other, bool changesContext = false)
        : _role(role), _changesContext(changesContext) {}

    void OnEnable() override;
    void OnDisable() override;
    virtual void OnResized() {}
    /// The rectangle once it was asked for, and while it stands; or null. It is never added here.
    RectTransform* KnownRectTransform() const { return _rectTransform.Get(); }

    /// Stores a setting that the layout depends on.
    template <class T>
    void SetLayoutValue(T& field, const T& value) {
        if (field != value) {
            field = value;
            SetLayoutDirty();
        }
    }

private:
    friend class RectTransform;

    CanvasRole _role;
    bool _changesContext;
    mutable Handle<RectTransform> _rectTransform;
};

/// An element that changes what its node and everything under it inherit: a group's fade, a mask's clip, a nested
/// canvas's sorting. The walks of a canvas ask these alone, and never read the elements that change nothing.
class ContextElement : public CanvasElement {
public:
    virtual void Affect(CanvasContext& context) const = 0;

protected:
    ContextElement() : CanvasElement(CanvasRole::Other, /*changesContext=*/true) {}
};

/// The rectangle's enabled element of class `T`, which declares its `ElementRole`; or null.
template <class T>
T* FindElement(const RectTransform& rect) {
    for (CanvasElement* element : rect.Elements()) {
        if (element->Role() == T::ElementRole) {
            return static_cast<T*>(element);
        }
    }
    return nullptr;
}

} // namespace Corvel
