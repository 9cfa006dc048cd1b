#pragma once

#include "core/debugger/fields/VandorField.h"

namespace Corvel {

/// A switch.
class ToggleField final : public EditableField<bool> {
public:
    using EditableField::EditableField;
    void RuntimeDraw(Sdk::Debugger::Screen& screen) override;
};

/// A button, which is greyed while it has no action or its predicate fails.
class ButtonField final : public VandorField {
public:
    ButtonField(std::string name, Action onClick, FieldGetter<bool> isEnabled)
        : VandorField(std::move(name)), OnClick(std::move(onClick)), _isEnabled(std::move(isEnabled)) {}

    const Action OnClick;

    bool IsEnabled() const { return OnClick && (!_isEnabled || _isEnabled()); }
    void RuntimeDraw(Sdk::Debugger::Screen& screen) override;

private:
    FieldGetter<bool> _isEnabled;
};

} // namespace Corvel
