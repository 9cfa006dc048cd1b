/*
 * Switches a control on and off and, in a group, turns the others off when one goes on.
 */
#include "engine/canvas/controls/Toggle.h"

namespace Corvel {

void Toggle::SetGroup(ToggleGroup& group) {
    if (_group) {
        std::erase_if(_group->_toggles, [this](const Handle<Toggle>& toggle) { return toggle.Get() == this; });
    }
    _group = group;
    group._toggles.emplace_back(*this);
}

void Toggle::OnPointerClick(PointerEvent& /*event*/) {
    const bool mustStayOn = _isOn && _group;
    if (CanInteract() && !mustStayOn) {
        SetOn(!_isOn);
    }
}

void Toggle::Set(bool isOn, bool notifies) {
    if (_isOn == isOn) {
        return;
    }
    // Stored before any event, so that listeners see the new state. With A on and B clicked, A
    // raises false first, then B raises true.
    _isOn = isOn;
    if (isOn && _group) {
        // A copy, since a listener may change the group.
        for (const Handle<Toggle>& other : std::vector(_group->_toggles)) {
            if (other && other.Get() != this) {
                other->Set(false, notifies);
            }
        }
    }
    if (notifies) {
        ValueChanged.Raise(_isOn);
    }
}

} // namespace Corvel
