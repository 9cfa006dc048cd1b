#pragma once

#include "core/debugger/fields/VandorField.h"

#include <string>

namespace Corvel {

/// A whole number, typed beside a button that applies it.
class NumberField final : public EditableField<int> {
public:
    using EditableField::EditableField;
    void RuntimeDraw(Sdk::Debugger::Screen& screen) override;
};

/// A decimal number, typed beside a button that applies it.
class FloatField final : public EditableField<float> {
public:
    using EditableField::EditableField;
    void RuntimeDraw(Sdk::Debugger::Screen& screen) override;
};

/// A text, typed beside a button that applies it.
class StringField final : public EditableField<std::string> {
public:
    using EditableField::EditableField;
    void RuntimeDraw(Sdk::Debugger::Screen& screen) override;
};

} // namespace Corvel
