#pragma once

#include "core/debugger/fields/VandorField.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Corvel {

class EnumTable;

/// A whole number between a minus and a plus.
class SpinnerField final : public EditableField<int> {
public:
    using EditableField::EditableField;
    void RuntimeDraw(Sdk::Debugger::Screen& screen) override;
};

/// A carousel of an enum's members. Its value is a position among them.
class EnumField final : public EditableField<int> {
public:
    EnumField(std::string name, bool multiline, const EnumTable& enumType, int value, FieldSetter<int> onValueChanged,
              FieldGetter<int> refreshFunc)
        : EditableField(std::move(name), value, std::move(onValueChanged), std::move(refreshFunc)),
          _enumType(enumType),
          _multiline(multiline) {}
    void RuntimeDraw(Sdk::Debugger::Screen& screen) override;

private:
    const EnumTable& _enumType;
    bool _multiline;
};

/// A drop-down of texts. Its value is an index that is kept among them.
class OptionField final : public EditableField<int> {
public:
    OptionField(std::string name, bool multiline, std::vector<std::string> options, int value,
                FieldSetter<int> onValueChanged, FieldGetter<int> refreshFunc,
                FieldGetter<std::vector<std::string>> refreshOptionsFunc);

    const std::vector<std::string>& Options() const { return _options; }
    void RuntimeDraw(Sdk::Debugger::Screen& screen) override;

private:
    void Reread() override;
    void ClampValue();

    std::vector<std::string> _options;
    FieldGetter<std::vector<std::string>> _refreshOptionsFunc;
    bool _multiline;
};

} // namespace Corvel
