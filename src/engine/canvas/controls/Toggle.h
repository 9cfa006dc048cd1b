#pragma once

#include "engine/canvas/controls/Selectable.h"

#include <vector>

namespace Corvel {

class ToggleGroup;

/// A control that a click turns on and off.
class Toggle final : public Selectable {
public:
    Event<bool> ValueChanged;

    bool IsOn() const { return _isOn; }
    void SetOn(bool isOn) { Set(isOn, true); }
    void SetOnWithoutNotify(bool isOn) { Set(isOn, false); }

    void SetGroup(ToggleGroup& group);

    void OnPointerClick(PointerEvent& event) override;

private:
    void Set(bool isOn, bool notifies);

    Handle<ToggleGroup> _group;
    bool _isOn = false;
};

/// Keeps exactly one of its toggles on once one is: a click does not turn off the toggle that is on.
class ToggleGroup final : public Component {
private:
    friend class Toggle;

    std::vector<Handle<Toggle>> _toggles;
};

} // namespace Corvel
