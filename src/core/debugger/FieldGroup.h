#pragma once

#include <functional>
#include <string>

namespace Corvel {

/// The fields of one section of the debug menu.
// TODO(core/debugger): keep and show the fields
class FieldGroup {
public:
    void LabelField(std::string /*label*/, std::function<std::string()> /*value*/) {}
    void ToggleField(std::string /*label*/, bool /*defaultValue*/, std::function<void(bool)> /*onValueChanged*/) {}
    void ButtonField(std::string /*label*/, std::function<void()> /*onClick*/) {}

    template <class E, class Callback>
    void EnumField(std::string /*label*/, E /*defaultValue*/, Callback /*onValueChanged*/) {}
};

} // namespace Corvel
