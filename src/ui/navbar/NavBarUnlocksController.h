#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/scene/Component.h"
#include "ui/framework/UIViewId.h"

namespace Corvel {

class NavBarController;
class UIController;

/// Locks the tabs whose screens are not available, and tells the player who taps one what it takes.
class NavBarUnlocksController final : public Component, public IService {
public:
    void OnServiceInitialize() override;

    void UpdateNavBar(bool animated) const;
    /// Once for each bar that is loaded.
    void RegisterLockedClickCallbacks();

private:
    struct GatedTab;

    static std::vector<GatedTab> GatedTabs();
    /// The World and season tabs trade places when the home swaps between them.
    void FollowModeSwaps();
    void OnLockedClicked(const GatedTab& tab) const;

    CachedService<NavBarController> _navBar;
    CachedService<UIController> _uiController;
};

} // namespace Corvel
