/*
 * Lays out the rows of a debugger page and wires up their controls. Each Build makes nodes under
 * the parent, adds the widget component and stores handles to the parts that are changed later.
 * The three single-line rows start as a Draft and end with Wake, once their handles are set, while
 * the foldout is built in place. Values, getters and callbacks come afterwards, through the
 * setters and events.
 */
#include "sdk/debugger/DebugWidgets.h"

#include "engine/platform/Clipboard.h"
#include "engine/scene/Template.h"
#include "sdk/debugger/DebugKit.h"

namespace Corvel::Sdk::Debugger {

using namespace Kit;

Ref<DebugTextPair> DebugTextPair::Build(Node& parent, std::string_view key) {
    constexpr float Height = 60.f;
    Draft root(parent, DebugKit::NodeName(key));
    auto& pair = DebugKit::AsLine(root, Height).Add<DebugTextPair>();
    pair._key = DebugKit::Caption(root, key);
    // Without a key the caption is switched off and the value is centred instead of right-aligned,
    // so the pair reads as one line of text.
    pair._key->Owner().SetActive(!key.empty());

    const auto value = DebugKit::Caption(root, {}).Named("Value").Tint(Tones::Neutral.shade).Hidden();
    value->SetAlignment(key.empty() ? TextAlign::Center : TextAlign::Right);
    // The text is read at the tap, so what is copied is the value as last refreshed, not the one
    // at build time.
    AsButton(value)->Clicked.Subscribe(&pair, [&pair] { Clipboard::SetText(pair._value->Text()); });
    pair._value = value;
    return root.Wake(pair);
}

Ref<DebugButtonWithInputField> DebugButtonWithInputField::Build(Node& parent, const std::string& title) {
    Draft root(parent, DebugKit::NodeName(title));
    auto& widget = DebugKit::AsLine(root).Add<DebugButtonWithInputField>();
    widget._inputField = DebugKit::Input(root).Grow();
    const auto button = DebugKit::Action(root, title).Grow();
    widget._button = button;
    widget._buttonText = button.label;

    // Click and submit share this handler, so a row whose button is hidden still raises Pressed
    // when its input is submitted. It reads the input itself and ignores the string that Submitted
    // passes.
    const auto press = [&widget] { widget.Pressed.Raise(std::string(widget._inputField->Text())); };
    button->Clicked.Subscribe(&widget, press);
    widget._inputField->Submitted.Subscribe(&widget, [press](const std::string&) { press(); });
    return root.Wake(widget);
}

Ref<DebugToggleButton> DebugToggleButton::Build(Node& parent, const std::string& label) {
    Draft root(parent, DebugKit::NodeName(label));
    auto& widget = DebugKit::AsLine(root).Add<DebugToggleButton>();
    DebugKit::Caption(root, label);
    widget._toggle = Switch(root, "Switch");
    return root.Wake(widget);
}

Ref<DebugHideableSection> DebugHideableSection::Build(Node& parent, const std::string& title, bool isShown) {
    const auto card = Box(parent, Colors::White).Named(DebugKit::NodeName(title));
    AsColumn(card, 0.f);
    auto& section = card.Add<DebugHideableSection>();

    const auto header = Group(card, "Header").Height(Theme::TouchTarget);
    Text(header, Literal(title)).Align(Anchor::Left).Fill({.left = Theme::Margin, .right = Theme::TouchTarget});
    section._chevron = Icon(header, "chevron-right", 48.f).Tint(Tones::Special.face).On(Anchor::Right, -58.f);
    section._body = Column(card, DebugKit::Gap).Named("Body").Pad({Theme::Margin, Theme::Gap, Theme::Margin, 0.f});
    // The starting state is set directly, so FoldoutChanged is raised only by taps on the header.
    // `_body` must be assigned before this, as IsShown reads it.
    section.SetShown(isShown);
    AsButton(header)->Clicked.Subscribe(&section, [&section] {
        section.SetShown(!section.IsShown());
        // IsShown is asked again after the flip, so listeners get the new state: tapping an open
        // section raises false.
        section.FoldoutChanged.Raise(section.IsShown());
    });
    return section;
}

} // namespace Corvel::Sdk::Debugger
