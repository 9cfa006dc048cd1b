#pragma once

#include "sdk/debugger/DebugWidgets.h"

#include <string>
#include <vector>

namespace Corvel {

class EnumTable;

/// One of several names: an enum's members between two arrows, or options in a drop-down.
class EnumFieldView final : public Sdk::Debugger::DebugWidget {
public:
    /// With the position of the name.
    Event<int> Picked;

    /// With `multiline`, the title stands above the value.
    static Ref<EnumFieldView> Build(Node& parent, const std::string& title, bool multiline);

    void SetEnumType(const EnumTable& type);
    void SetOptions(std::vector<std::string> names);
    void SetValue(int index);
    void CloseDropdown() { Destroy(std::exchange(_dropdownRoot, nullptr)); }

private:
    void OnDisable() override { CloseDropdown(); }
    void SetDropdownMode(bool isDropdown);
    void Step(int step);
    void ToggleDropdown();
    void Pick(int index);

    Handle<Button> _decreaseButton;
    Handle<Button> _increaseButton;
    Handle<Button> _captionButton;
    Handle<Label> _valueText;
    Handle<Node> _chevron;
    Handle<Node> _dropdownRoot;
    std::vector<std::string> _names;
    int _index = 0;
};

} // namespace Corvel
