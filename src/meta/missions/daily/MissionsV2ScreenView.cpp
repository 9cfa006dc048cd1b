/*
 * Ties the missions panel and the main reward track to the opening and closing of their screen.
 * Opening first brings the missions up to the current day, then initializes the panel and fills
 * the reward track; closing passes the claimable state on to the navigation bar.
 */
#include "meta/missions/daily/MissionsV2ScreenView.h"

#include "meta/missions/MissionsV2Manager.h"
#include "meta/missions/daily/MainRewardController.h"
#include "meta/missions/daily/MissionsV2MainRewardView.h"
#include "meta/missions/daily/MissionsV2PanelView.h"
#include "ui/navbar/NavBarController.h"

namespace Corvel {

void MissionsV2ScreenView::OnOpen() {
    const auto& manager = _missionsManager.TryGet();
    if (manager) {
        // Comes before Initialize, so that the panel fills its slots with the missions of the
        // current day.
        manager->RerollIfDayChanged();
    }
    _panelView->Initialize();
    RefreshMainReward();
    // A preferred tab holds for one opening.
    if (manager) {
        // Reset only after Initialize, which reads the preferred tab.
        manager->SetPreferredTab(MissionsV2Tab::Daily);
    }
}

void MissionsV2ScreenView::OnOpened() {
    UIScreenView::OnOpened();
    RefreshMainReward();
}

void MissionsV2ScreenView::RefreshMainReward() {
    const auto& manager = _missionsManager.TryGet();
    if (!manager) {
        return;
    }
    _mainRewardView->SetData(manager->MainReward());
    // Follows the panel's tab, so that refreshing the data does not bring the track up over the
    // achievements.
    _mainRewardView->SetEnabled(_panelView->CurrentTab() == MissionsV2Tab::Daily, false);
    _mainRewardView->RefreshRewardPosition();
}

void MissionsV2ScreenView::OnClose() {
    _mainRewardView->OnClosed();
    const auto& manager = _missionsManager.TryGet();
    const auto& navBar = _navBarController.TryGet();
    if (manager && navBar) {
        navBar->SetClaimableState<MissionsV2ScreenView>(manager->HasClaimableReward());
        navBar->SetNotificationActive<MissionsV2ScreenView>(manager->HasClaimableReward());
    }
}

} // namespace Corvel
