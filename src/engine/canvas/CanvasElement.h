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
    /// Changes what the node and everything under it inherit.
    virtual void Affect(CanvasContext& /*context*/) const {}

protected:
    explicit CanvasElement(CanvasRole role = CanvasRole::Other) : _role(role) {}

    void OnEnable() override;
    void OnDisable() override;
    virtual void OnResized() {}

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
    mutable Handle<RectTransform> _rectTransform;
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
