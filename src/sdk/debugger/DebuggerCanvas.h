#pragma once

#include "engine/scene/Component.h"
#include "sdk/debugger/CustomDebugger.h"

#include <vector>

namespace Corvel::Sdk::Debugger {

/// The developers' menu over the whole game, which F1 opens and closes. It has a tab for each registered page, builds
/// nothing until it is first opened, and outlives every scene.
class DebuggerCanvas final : public Component {
public:
    using PageFactory = Ref<CustomDebugger> (*)();

    /// Adds a page, once however often it is called.
    template <class Page>
    static void Register() {
        Register([]() -> Ref<CustomDebugger> { return MakeRef<Page>(); });
    }

    /// Made on first use.
    static DebuggerCanvas& Instance();

    /// Does nothing in a game without a debug menu host.
    void Open();
    void Close();
    bool IsOpen() const;

private:
    struct Page {
        Ref<CustomDebugger> Source;
        Handle<Screen> View;
        Handle<Node> Tab;
    };

    static void Register(PageFactory factory);

    void AddNewPages();
    void ShowPage(const Ref<CustomDebugger>& source);
    void BuildWindow();
    Handle<Node> BuildTab(const Page& page);
    static void MarkTab(Node& tab, bool isCurrent);

    std::vector<Page> _pages;
    Ref<CustomDebugger> _current;
    Handle<Node> _window;
    Handle<Node> _tabs;
    Handle<Node> _pageArea;
};

} // namespace Corvel::Sdk::Debugger
