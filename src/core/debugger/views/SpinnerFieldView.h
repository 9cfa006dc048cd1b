#pragma once

#include "sdk/debugger/DebugWidgets.h"

#include <string>

namespace Corvel {

/// A number that can be typed, between a minus and a plus.
class SpinnerFieldView final : public Sdk::Debugger::DebugWidget {
public:
    Event<int> Proposed;

    static Ref<SpinnerFieldView> Build(Node& parent, const std::string& title);

    void SetCurrentValue(int value);

private:
    void Propose(int step);

    Handle<TextInput> _inputField;
};

} // namespace Corvel
