#pragma once

#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/input/PointerEvent.h"
#include "engine/object/Event.h"

namespace Corvel {

class Graphic;

/// The base of the controls that are pressed. One that is not interactable still stops the pointer.
class Selectable : public CanvasElement, public IPressHandler {
public:
    /// Raised when `SetInteractable` changes it, so that the control's look can follow.
    Event<bool> InteractableChanged;

    /// The control's own switch.
    bool IsInteractable() const { return _isInteractable; }
    void SetInteractable(bool isInteractable);
    /// Whether it reacts now: its own switch is on, and so are those of the canvas groups above it.
    bool CanInteract() const;

    /// The graphic that takes the pointer for this control: at first, the one on its node.
    Handle<Graphic> TargetGraphic() const { return _target; }
    void SetTargetGraphic(Graphic& graphic);

protected:
    void OnWake() override;

private:
    Handle<Graphic> _target;
    bool _isInteractable = true;
};

} // namespace Corvel
