#pragma once

#include "core/debugger/fields/VandorField.h"

#include <string>

namespace Corvel {

/// A name with a value beside it; without a getter, only the name.
class LabelField final : public VandorField {
public:
    LabelField(std::string name, FieldGetter<std::string> value, bool mini);

    const std::string& Value() const { return _valueCached; }
    void RuntimeDraw(Sdk::Debugger::Screen& screen) override;

private:
    void Reread() override;

    FieldGetter<std::string> _value;
    std::string _valueCached;
    bool _mini;
};

/// A green, yellow or red lamp with a text for each.
class StoplightField final : public VandorField {
public:
    StoplightField(std::string name, FieldGetter<StoplightState> value, FieldGetter<StoplightLabels> labelsProvider);
    void RuntimeDraw(Sdk::Debugger::Screen& screen) override;

private:
    void Reread() override;

    FieldGetter<StoplightState> _value;
    FieldGetter<StoplightLabels> _labelsProvider;
    StoplightState _valueCached = StoplightState::GreenLight;
    StoplightLabels _labelsCached;
};

} // namespace Corvel
