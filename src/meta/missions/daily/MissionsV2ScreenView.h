#pragma once

#include "core/services/CachedService.h"
#include "ui/framework/UIScreenView.h"

namespace Corvel {

class MissionsV2MainRewardView;
class MissionsV2Manager;
class MissionsV2PanelView;
class NavBarController;

/// The daily missions with the main reward track on one tab, the lifetime achievements on the other.
class MissionsV2ScreenView final : public UIScreenView {
public:
    static Ref<MissionsV2ScreenView> Build(Node& parent);

    Handle<MissionsV2PanelView> Panel() const { return _panelView; }

private:
    void OnOpen() override;
    void OnOpened() override;
    void OnClose() override;
    void RefreshMainReward();

    CachedService<MissionsV2Manager> _missionsManager;
    CachedService<NavBarController> _navBarController;
    Handle<MissionsV2PanelView> _panelView;
    Handle<MissionsV2MainRewardView> _mainRewardView;
};

} // namespace Corvel
