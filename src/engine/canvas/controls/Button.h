#pragma once

#include "engine/canvas/controls/Selectable.h"

namespace Corvel {

/// Raises `Clicked` when it is pressed and released.
class Button : public Selectable {
public:
    Event<> Clicked;

    void OnPointerClick(PointerEvent& /*event*/) override {
        if (CanInteract()) {
            Clicked.Raise();
        }
    }
};

} // namespace Corvel
