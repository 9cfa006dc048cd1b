#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Corvel {

class LayoutElement;

/// Vibrates when the text field on its node is selected, and enables a layout element only while the field is empty.
class UiInputFieldView final : public Component {
public:
    explicit UiInputFieldView(Handle<LayoutElement> layoutElement = {}) : _layoutElement(std::move(layoutElement)) {}

private:
    void OnStart() override;
    void OnTextChanged(const std::string& text);

    Handle<LayoutElement> _layoutElement;
};

} // namespace Corvel
