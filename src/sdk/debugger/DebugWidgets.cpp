/*
 * Updates the debug menu's rows. A widget given a getter reads it at once and again at each
 * Refresh; without one, Refresh leaves the widget as it is.
 */
#include "sdk/debugger/DebugWidgets.h"

#include "engine/scene/Node.h"

namespace Corvel::Sdk::Debugger {

void DebugTextPair::SetValue(std::string_view value) {
    // The value's node may be inactive until now, and its text would then stay unseen.
    _value->Owner().SetActive(true);
    _value->SetText(value);
}

void DebugTextPair::SetRefreshFunc(TextGetter refreshFunc) {
    _refreshFunc = std::move(refreshFunc);
    Refresh();
}

void DebugTextPair::SetStyle(Color color, float fontSize) {
    for (const Handle<Label>& text : {_key, _value}) {
        text->SetColor(color);
        text->SetAutoSize(0.f, fontSize);
        text->SetAlignment(TextAlign::TopLeft);
    }
}

void DebugTextPair::SetLabelBestFitTxt(bool bestFit) {
    // With best fit, a key of size 40 may shrink to 20.
    _key->SetAutoSize(bestFit ? _key->FontSize() / 2.f : 0.f, _key->FontSize());
}

void DebugTextPair::Refresh() {
    if (_refreshFunc) {
        SetValue(_refreshFunc());
    }
}

void DebugButtonWithInputField::SetInputField(bool active, std::string_view placeholder, std::string_view text) {
    _inputField->Owner().SetActive(active);
    // A given text wins and the placeholder is then ignored; an empty text leaves what the field
    // already holds.
    if (text.empty()) {
        _inputField->Placeholder()->SetText(placeholder);
    } else {
        _inputField->SetTextWithoutNotify(text);
    }
}

void DebugButtonWithInputField::SetRefreshFunc(TextGetter refreshFunc) {
    _refreshFunc = std::move(refreshFunc);
    Refresh();
}

void DebugButtonWithInputField::Refresh() {
    if (_refreshFunc) {
        // Set without notifying, so that a refresh does not pass for the player's typing.
        _inputField->SetTextWithoutNotify(_refreshFunc());
    }
}

void DebugToggleButton::Refresh() {
    if (_refreshFunc) {
        SetValue(_refreshFunc());
    }
}

void DebugHideableSection::SetShown(bool isShown) {
    _body->SetActive(isShown);
    _chevron->SetLocalEulerAngles({0.f, 0.f, isShown ? -90.f : 0.f});
}

} // namespace Corvel::Sdk::Debugger
