#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class NavBarView;

/// Moves between the bar's tabs by the keys: Ctrl+Tab and Page Down to the next, Ctrl+Shift+Tab and Page Up to the one
/// before (a pad's shoulders), skipping locked and hidden tabs. It acts only while a click could reach the bar.
class NavBarKeys final : public Component {
public:
    explicit NavBarKeys(NavBarView& bar) : _bar(bar) {}

private:
    void OnUpdate() override;
    void Step(int direction) const;

    Handle<NavBarView> _bar;
};

} // namespace Corvel
