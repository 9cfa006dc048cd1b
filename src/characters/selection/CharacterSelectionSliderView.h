#pragma once

#include "engine/canvas/input/PointerEvent.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

/// Beside the grid's scroll slider: tells when the slider is pressed and while it is held.
class CharacterSelectionSliderView final : public Component, public IPressHandler {
public:
    Event<> Click;

    bool IsHolding() const { return _isHolding; }

    void OnPointerDown(PointerEvent& /*event*/) override {
        _isHolding = true;
        Click.Raise();
    }
    void OnPointerUp(PointerEvent& /*event*/) override { _isHolding = false; }

private:
    void OnDisable() override { _isHolding = false; }

    bool _isHolding = false;
};

/// On the grid's scroll area: tells when a finger goes down on it.
class CharacterSelectionScrollView final : public Component, public IPressHandler {
public:
    Event<> PointerDown;

    void OnPointerDown(PointerEvent& /*event*/) override { PointerDown.Raise(); }
};

} // namespace Corvel
