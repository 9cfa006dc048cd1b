/*
 * Shows the host's field groups on one debugger page, filtered by the search text. Setup stores
 * the screen, draws the groups, then hands the page to the host and clears its dirty mark. From
 * then on the host can ask for a redraw, as each change of the search text does.
 */
#include "core/debugger/DebuggerMenu.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/scene/Node.h"
#include "sdk/debugger/Screen.h"

namespace Corvel {

bool DebuggerMenu::ReSetupScreenOnShown() const {
    const auto host = ServiceController::TryGet<VandorDebugger>();
    return host && (host->IsRuntimeMenuDirty() || host->RuntimeMenu() != this);
}

void DebuggerMenu::SetupScreen(Sdk::Debugger::Screen& screen) {
    // Stored before Redraw, which does nothing without a screen.
    _screen = screen;
    screen.Image = Art::Get("gear");
    auto& search = screen.InputField("Search", "Search debug settings...", {}, [this] { return _searchText; });
    search.GetInput().TextChanged.Subscribe(this, &DebuggerMenu::OnSearchTextChanged);
    Redraw();
    if (const auto host = ServiceController::TryGet<VandorDebugger>()) {
        host->SetRuntimeMenu(this);
        host->ClearRuntimeMenuDirty();
    }
}

void DebuggerMenu::Redraw() {
    const auto host = ServiceController::TryGet<VandorDebugger>();
    if (!host || !_screen) {
        return;
    }
    for (const Ref<FieldGroup>& group : host->FieldGroupsOrdered()) {
        // Clearing first makes a redraw replace the old block, even when the new search leaves the
        // group empty.
        group->Clear();
        group->Draw(*_screen, _searchText);
    }
}

bool DebuggerMenu::IsShown() const {
    return _screen && _screen->Owner().ActiveInHierarchy();
}

void DebuggerMenu::OnSearchTextChanged(const std::string& searchText) {
    _searchText = searchText;
    Redraw();
}

} // namespace Corvel
