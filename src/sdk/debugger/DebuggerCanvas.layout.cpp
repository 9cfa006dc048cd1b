/*
 * Builds the menu's window and its tabs. BuildWindow sets the three handles that the rest of the
 * class relies on: `_pageArea` for screens, `_tabs` for tab buttons and `_window` for showing and
 * hiding. BuildTab needs `_tabs`, so it can run only after BuildWindow.
 */
#include "sdk/debugger/DebuggerCanvas.h"

#include "sdk/debugger/Screen.h"
#include "ui/kit/Kit.h"

namespace Corvel::Sdk::Debugger {

using namespace Kit;

namespace {

constexpr int SortingOrder = 32000;
// Also the top inset of the page area and the width kept free to the right of the tabs for the
// close button, so the three change together.
constexpr float HeaderHeight = 170.f;

} // namespace

void DebuggerCanvas::BuildWindow() {
    const auto window = ScreenCanvas(Owner(), "Window");
    window->SetSortingOrder(SortingOrder);
    Box(window, Theme::Groove, 0.f)->SetRaycastTarget(true);
    _pageArea = Group(window, "Pages").Fill({.top = HeaderHeight});

    const auto header = Box(window, Theme::Ink, 0.f).Named("Header").Dock(Anchor::Top, HeaderHeight);
    auto tabs = ScrollRow(header, Theme::Gap, Insets::Sides(Theme::Gap, 0.f)).Fill({.right = HeaderHeight});
    _tabs = tabs.content;
    const auto close = SymbolButton(header, "Close", "close", Tones::Danger).At(Anchor::Right, Theme::Gap);
    close->Clicked.Subscribe(this, &DebuggerCanvas::Close);
    PressOnEscape(close);
    _window = window;
}

Handle<Node> DebuggerCanvas::BuildTab(const Page& page) {
    const std::string title = page.Source->GetTitle();
    auto tab = TextButton(*_tabs, title, Literal(title), Tones::Night, ButtonSize::Small).Width(420.f);
    if (page.View->Image) {
        tab.WithIcon({}).icon->SetSprite(page.View->Image);
    }
    // The subscription holds a Handle, while the Ref in `_pages` is what owns the page.
    tab->Clicked.Subscribe(this, [this, source = Handle<CustomDebugger>(page.Source)] { ShowPage(source); });
    return tab;
}

void DebuggerCanvas::MarkTab(Node& tab, bool isCurrent) {
    tab.Get<Plate>()->SetTone(isCurrent ? Tones::Special : Tones::Locked);
}

} // namespace Corvel::Sdk::Debugger
