#include "ui/navbar/NavBarKeys.h"

#include "engine/canvas/input/PointerRouter.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "ui/kit/parts/KeyShortcut.h"
#include "ui/kit/parts/KeyboardFocus.h"
#include "ui/navbar/NavBarView.h"
#include "ui/navbar/NavTabView.h"

#include <algorithm>

namespace Corvel {

namespace {

bool IsReachable(const NavTabView& tab) {
    return tab.Owner().ActiveInHierarchy() && tab.IsUnlocked() && PointerRouter::ReachDepth(tab.Owner()).has_value();
}

} // namespace

void NavBarKeys::OnUpdate() {
    if (Input::IsTextEntryActive()) {
        return;
    }
    // Tab alone moves the keys' ring between controls; with Ctrl it turns the tabs, as a desktop's tabbed windows do.
    const bool turnsTabs = Input::IsKeyHeld(Key::Control) && Input::WasKeyPressed(Key::Tab);
    const bool isShifted = Input::IsKeyHeld(Key::Shift);
    if (Input::WasKeyPressed(Key::PageDown) || (turnsTabs && !isShifted)) {
        Step(1);
    } else if (Input::WasKeyPressed(Key::PageUp) || (turnsTabs && isShifted)) {
        Step(-1);
    }
}

void NavBarKeys::Step(int direction) const {
    const std::vector<NavSet>& sets = _bar->NavigationSets();
    std::vector<Handle<NavTabView>> tabs;
    for (const NavSet& set : sets) {
        if (set.Tab && IsReachable(*set.Tab)) {
            tabs.push_back(set.Tab);
        }
    }
    const auto active = std::ranges::find_if(tabs, [](const Handle<NavTabView>& tab) { return tab->IsActive(); });
    if (active == tabs.end()) {
        return;
    }
    const auto index = static_cast<int>(active - tabs.begin()) + direction;
    if (index >= 0 && index < static_cast<int>(tabs.size())) {
        // As a finger's tap on the tab, so that it opens its screen the way a click does; the keys' ring goes with
        // the page rather than stay on the bar.
        Kit::PressLikeATap(tabs[static_cast<std::size_t>(index)]->Owner());
        Kit::KeyboardFocus::PageTurned();
    }
}

} // namespace Corvel
