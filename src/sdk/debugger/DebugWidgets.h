#pragma once

#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/canvas/controls/Toggle.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

#include <functional>
#include <string>

namespace Corvel::Sdk::Debugger {

using TextGetter = std::function<std::string()>;
using TextCallback = std::function<void(std::string)>;

/// One row of a debugger's page.
class DebugWidget : public Component {
public:
    /// Asks the widget's getter again, if it has one.
    virtual void Refresh() {}
};

/// A name, and beside it a value that a tap copies.
class DebugTextPair final : public DebugWidget {
public:
    static Ref<DebugTextPair> Build(Node& parent, std::string_view key);

    void SetValue(std::string_view value);
    void SetRefreshFunc(TextGetter refreshFunc);
    void SetStyle(Color color, float fontSize);
    void SetLabelBestFitTxt(bool bestFit);
    void Refresh() override;

private:
    Handle<Label> _key;
    Handle<Label> _value;
    TextGetter _refreshFunc;
};

/// A button, and beside it a line of text that it applies.
class DebugButtonWithInputField final : public DebugWidget {
public:
    /// With the input's text.
    Event<std::string> Pressed;

    static Ref<DebugButtonWithInputField> Build(Node& parent, const std::string& title);

    void SetInteractable(bool isInteractable) { _button->SetInteractable(isInteractable); }
    void SetTitle(std::string_view title) { _buttonText->SetText(title); }
    /// An empty `text` sets the placeholder; any other sets the input's text.
    void SetInputField(bool active, std::string_view placeholder = {}, std::string_view text = {});
    void SetRefreshFunc(TextGetter refreshFunc);
    void SetContentType(InputContent content) { _inputField->SetContent(content); }
    /// For an input that acts as it is typed into.
    void HideButton() { _button->Owner().SetActive(false); }
    TextInput& GetInput() const { return *_inputField; }
    void Refresh() override;

private:
    Handle<Button> _button;
    Handle<Label> _buttonText;
    Handle<TextInput> _inputField;
    TextGetter _refreshFunc;
};

/// A name beside a switch.
class DebugToggleButton final : public DebugWidget {
public:
    static Ref<DebugToggleButton> Build(Node& parent, const std::string& label);

    Event<bool>& ValueChanged() const { return _toggle->ValueChanged; }
    void SetValue(bool isOn) { _toggle->SetOnWithoutNotify(isOn); }
    void SetRefreshFunc(std::function<bool()> refreshFunc) { _refreshFunc = std::move(refreshFunc); }
    void Refresh() override;

private:
    Handle<Toggle> _toggle;
    std::function<bool()> _refreshFunc;
};

/// A heading that folds away the widgets under it.
class DebugHideableSection final : public DebugWidget {
public:
    /// The user has opened or closed it.
    Event<bool> FoldoutChanged;

    static Ref<DebugHideableSection> Build(Node& parent, const std::string& title, bool isShown);

    Node& Body() const { return *_body; }
    bool IsShown() const { return _body->ActiveSelf(); }

private:
    void SetShown(bool isShown);

    Handle<Node> _body;
    Handle<Node> _chevron;
};

} // namespace Corvel::Sdk::Debugger
