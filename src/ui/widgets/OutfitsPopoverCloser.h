#pragma once

#include "engine/canvas/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "ui/components/UIFeedback.h"

namespace Corvel {

/// Closes the outfits popover at a tap beside it, but not at the end of a scroll.
class OutfitsPopoverCloser final : public Component, public IPressHandler {
public:
    explicit OutfitsPopoverCloser(Action closePopover) : _closePopover(std::move(closePopover)) {}

    void BeginDrag() { _isDragging = true; }
    void CancelDrag() { _isDragging = false; }

    void OnPointerClick(PointerEvent& /*event*/) override {
        if (!_isDragging) {
            _closePopover();
            UIFeedback::Play(HapticGroups::UiDefaultClick, "Tap");
        }
    }

private:
    Action _closePopover;
    bool _isDragging = false;
};

} // namespace Corvel
