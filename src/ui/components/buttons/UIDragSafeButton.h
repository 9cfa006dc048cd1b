#pragma once

#include "engine/canvas/controls/Button.h"

namespace Corvel {

/// A button that ignores the click at the end of a drag.
class UIDragSafeButton final : public Button {
public:
    void OnPointerClick(PointerEvent& event) override {
        if (!event.isDragging) {
            Button::OnPointerClick(event);
        }
    }
};

} // namespace Corvel
