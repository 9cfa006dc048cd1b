#pragma once

#include "core/debugger/FieldTypes.h"
#include "sdk/debugger/DebugWidgets.h"

#include <string>

namespace Corvel {

class Image;

/// A lamp, and the text of its state in its colour.
class StoplightFieldView final : public Sdk::Debugger::DebugWidget {
public:
    static Ref<StoplightFieldView> Build(Node& parent, const std::string& title);

    void SetLabels(StoplightLabels labels) { _labels = std::move(labels); }
    void SetState(StoplightState state);

private:
    Handle<Label> _labelText;
    Handle<Image> _lamp;
    StoplightLabels _labels;
};

} // namespace Corvel
