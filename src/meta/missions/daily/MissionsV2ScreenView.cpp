#include "meta/missions/daily/MissionsV2ScreenView.h"

#include "meta/missions/MissionsV2Manager.h"
#include "ui/navbar/NavBarController.h"

namespace Corvel {

void MissionsV2ScreenView::OnOpen() {
    if (const auto& manager = _missionsManager.TryGet()) {
        manager->RerollIfDayChanged();
        manager->SetPreferredTab(MissionsV2Tab::Daily);
    }
}

void MissionsV2ScreenView::OnOpened() {}

void MissionsV2ScreenView::OnClose() {
    const auto& manager = _missionsManager.TryGet();
    const auto& navBar = _navBarController.TryGet();
    if (manager && navBar) {
        navBar->SetClaimableState<MissionsV2ScreenView>(manager->HasClaimableReward());
    }
}

void MissionsV2ScreenView::RefreshMainReward() {}

} // namespace Corvel
