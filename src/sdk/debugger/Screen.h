#pragma once

#include "engine/render/Sprite.h"
#include "sdk/debugger/DebugWidgets.h"

#include <string>
#include <vector>

namespace Corvel::Sdk::Debugger {

/// One page of the debugger: a scrolling list of widgets.
class Screen final : public Component {
public:
    /// The picture on the page's tab.
    Ref<Sprite> Image;

    static Ref<Screen> Build(Node& parent);

    /// Where new widgets go: into the open foldout, if there is one.
    Node& Parent() const { return _currentFoldout ? _currentFoldout->Body() : *_content; }

    /// Has a widget that was built under `Parent` refreshed with the page.
    template <class Widget>
    Widget& Assign(const Ref<Widget>& widget) {
        Track(*widget);
        return *widget;
    }

    DebugTextPair& Label(std::string_view text);
    DebugTextPair& Label(std::string_view text, std::string_view value);
    DebugTextPair& Label(std::string_view text, TextGetter refreshFunc);
    /// Greyed without a callback, or when `isEnabled` answers false now.
    DebugButtonWithInputField& Button(const std::string& label, Action callback,
                                      const std::function<bool()>& isEnabled = {});
    DebugButtonWithInputField& InputField(const std::string& label, std::string_view placeholderText,
                                          TextCallback callback, TextGetter refreshFunc = {});
    DebugToggleButton& Toggle(const std::string& label, bool value, std::function<void(bool)> callback,
                              std::function<bool()> refreshFunc = {});
    DebugHideableSection& OpenFoldout(const std::string& foldoutTitle, bool opened);
    void CloseFoldout() { _currentFoldout.Reset(); }

    void RefreshWidgets();
    void Clear();

private:
    void Track(DebugWidget& widget);

    Handle<Node> _content;
    Handle<DebugHideableSection> _currentFoldout;
    std::vector<Handle<DebugWidget>> _widgets;
};

} // namespace Corvel::Sdk::Debugger
