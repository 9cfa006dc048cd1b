/*
 * Keeps the list of registered page factories and turns them into tabs and screens when the menu
 * opens. Register may run long before there is a window; Open builds the window once, makes pages
 * for the factories added since the last opening, then shows the page last seen or, at first, the
 * one sorted to the front. Close merely hides the window, so pages and the current tab survive
 * until the next Open.
 */
#include "sdk/debugger/DebuggerCanvas.h"

#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Scenes.h"
#include "sdk/debugger/Screen.h"
#include "sdk/tracking/AnalyticsManager.h"

#include <algorithm>

namespace Corvel::Sdk::Debugger {

namespace {

struct DebuggerRegistry {
    std::vector<DebuggerCanvas::PageFactory> Factories;
    Handle<DebuggerCanvas> Instance;
};

DebuggerRegistry& Registry() {
    return Engine::UntilShutdown<DebuggerRegistry>();
}

} // namespace

// The template overload passes a captureless lambda, which has one function pointer per Page type.
// Comparing pointers is therefore enough to spot a page that is already registered.
void DebuggerCanvas::Register(PageFactory factory) {
    if (std::ranges::count(Registry().Factories, factory) == 0) {
        Registry().Factories.push_back(factory);
    }
}

DebuggerCanvas& DebuggerCanvas::Instance() {
    if (!Registry().Instance) {
        Registry().Instance = Scenes::Persistent().Root().CreateChild("Debugger").Add<DebuggerCanvas>();
    }
    return *Registry().Instance;
}

void DebuggerCanvas::Open() {
    const auto host = ServiceController::TryGet<VandorDebugger>();
    if (!host) {
        return;
    }
    host->TryInitialize();
    if (!_window) {
        BuildWindow();
    }
    _window->SetActive(true);
    AnalyticsManager::Events().OnQXDebuggerOpenedEvent.Raise();
    // This has to follow BuildWindow, since new screens go under `_pageArea` and new tabs under
    // `_tabs`.
    AddNewPages();
    if (!_pages.empty()) {
        ShowPage(_current ? _current : _pages.front().Source);
    }
}

void DebuggerCanvas::Close() {
    if (_window) {
        _window->SetActive(false);
    }
}

bool DebuggerCanvas::IsOpen() const {
    return _window && _window->ActiveSelf();
}

void DebuggerCanvas::AddNewPages() {
    // Pages are never removed and factories are only appended, so the page count is also the index
    // of the next unused factory, even after sorting. With 3 pages and 5 factories, factories 3
    // and 4 run.
    while (_pages.size() < Registry().Factories.size()) {
        Page page{Registry().Factories[_pages.size()](), Screen::Build(*_pageArea)};
        page.Source->SetupScreen(*page.View);
        // The tab comes after SetupScreen because BuildTab reads the view's Image, which the setup
        // may fill in.
        page.Tab = BuildTab(page);
        _pages.push_back(std::move(page));
    }
    // The sort is stable, so pages with equal order indices stay in the order they were added.
    // Moving each tab to the end in turn then gives the tabs the same order.
    std::ranges::stable_sort(_pages, {}, [](const Page& page) { return page.Source->GetOrderIndex(); });
    for (const Page& page : _pages) {
        page.Tab->SetAsLastSibling();
    }
}

void DebuggerCanvas::ShowPage(const Ref<CustomDebugger>& source) {
    _current = source;
    for (const Page& page : _pages) {
        const bool isCurrent = page.Source == _current;
        page.View->Owner().SetActive(isCurrent);
        MarkTab(*page.Tab, isCurrent);
        if (!isCurrent) {
            continue;
        }
        if (page.Source->ReSetupScreenOnShown()) {
            // Without clearing first, a second SetupScreen would add its rows below the old ones.
            page.View->Clear();
            page.Source->SetupScreen(*page.View);
        }
        page.View->RefreshWidgets();
    }
}

} // namespace Corvel::Sdk::Debugger
