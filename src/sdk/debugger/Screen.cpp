/*
 * Fills one debugger page with rows and keeps them up to date. Each adder builds its widget under
 * Parent, or under the page itself for a foldout, and hands it to Assign, which tracks it for
 * RefreshWidgets. The node tree holds the widgets; `_widgets` has mere handles, which turn null
 * when a row is destroyed and are swept out later.
 */
#include "sdk/debugger/Screen.h"

#include "sdk/debugger/DebugKit.h"

namespace Corvel::Sdk::Debugger {

Ref<Screen> Screen::Build(Node& parent) {
    const auto list = Kit::ScrollColumn(parent, DebugKit::Gap, Insets::All(Kit::Theme::Gap)).Named("Page");
    auto& screen = list.Add<Screen>();
    screen._content = list.content;
    return screen;
}

DebugTextPair& Screen::Label(std::string_view text) {
    return Assign(DebugTextPair::Build(Parent(), text));
}

DebugTextPair& Screen::Label(std::string_view text, std::string_view value) {
    DebugTextPair& pair = Label(text);
    pair.SetValue(value);
    return pair;
}

DebugTextPair& Screen::Label(std::string_view text, TextGetter refreshFunc) {
    DebugTextPair& pair = Label(text);
    pair.SetRefreshFunc(std::move(refreshFunc));
    return pair;
}

DebugButtonWithInputField& Screen::Button(const std::string& label, Action callback,
                                          const std::function<bool()>& isEnabled) {
    auto& button = Assign(DebugButtonWithInputField::Build(Parent(), label));
    button.SetInputField(false);
    // `isEnabled` is asked once, here, and not again by RefreshWidgets; without a callback it is
    // not asked at all. This line must stay above the subscription, which moves `callback` away.
    button.SetInteractable(callback && (!isEnabled || isEnabled()));
    if (callback) {
        button.Pressed.Subscribe([callback = std::move(callback)](const std::string&) { callback(); });
    }
    return button;
}

DebugButtonWithInputField& Screen::InputField(const std::string& label, std::string_view placeholderText,
                                              TextCallback callback, TextGetter refreshFunc) {
    auto& input = Assign(DebugButtonWithInputField::Build(Parent(), label));
    input.SetInputField(true, placeholderText);
    input.SetRefreshFunc(std::move(refreshFunc));
    if (callback) {
        input.Pressed.Subscribe(std::move(callback));
    } else {
        input.HideButton();
    }
    return input;
}

DebugToggleButton& Screen::Toggle(const std::string& label, bool value, std::function<void(bool)> callback,
                                  std::function<bool()> refreshFunc) {
    auto& toggle = Assign(DebugToggleButton::Build(Parent(), label));
    // The value is set without notifying and before the callback is subscribed, so building a row
    // never calls the callback.
    toggle.SetValue(value);
    toggle.SetRefreshFunc(std::move(refreshFunc));
    if (callback) {
        toggle.ValueChanged().Subscribe(std::move(callback));
    }
    return toggle;
}

DebugHideableSection& Screen::OpenFoldout(const std::string& foldoutTitle, bool opened) {
    // Built under `_content` rather than Parent, so foldouts never nest: opening a second one ends
    // the first, and later rows go into the new body.
    _currentFoldout = Assign(DebugHideableSection::Build(*_content, foldoutTitle, opened));
    return *_currentFoldout;
}

void Screen::RefreshWidgets() {
    std::erase(_widgets, nullptr);
    // The loop runs over a copy because a getter that adds rows would grow `_widgets` and
    // invalidate its iterators. Rows added that way are first refreshed by the next call.
    for (const Handle<DebugWidget>& widget : std::vector(_widgets)) {
        widget->Refresh();
    }
}

void Screen::Clear() {
    // Closing comes first, so that Parent falls back to `_content` and not to a body that is about
    // to be destroyed.
    CloseFoldout();
    // Destroying a row changes the child list, hence the copy. `_widgets` is left alone here; its
    // dead handles go at the next refresh or when the list is full.
    for (const Ref<Node>& row : std::vector(_content->Children())) {
        DestroyImmediate(row);
    }
}

void Screen::Track(DebugWidget& widget) {
    // Pages are redrawn often, so the destroyed are swept out whenever the list would otherwise grow.
    if (_widgets.size() == _widgets.capacity()) {
        // Erasing keeps the capacity. If 6 of 8 handles in a full list are dead, 2 remain and the
        // new one fits without reallocating.
        std::erase(_widgets, nullptr);
    }
    _widgets.emplace_back(widget);
}

} // namespace Corvel::Sdk::Debugger
