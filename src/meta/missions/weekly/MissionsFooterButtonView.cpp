/*
 * Drives the missions tab's shine, tint and badge from two sources: the tab's own
 * ClaimStateChanged and, when daily missions are enabled and their manager exists, that manager's
 * claimable count. Both end in SetClaimable, so the latest call decides the look.
 */
#include "meta/missions/weekly/MissionsFooterButtonView.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/effects/ShineEffect.h"
#include "features/FeatureManager.h"
#include "meta/missions/MissionsV2Manager.h"
#include "meta/missions/daily/MissionsV2ScreenView.h"
#include "meta/missions/weekly/MissionsScreenView.h"
#include "ui/navbar/NavBarController.h"
#include "ui/navbar/NavTabView.h"

namespace Corvel {

namespace {

bool DailyMissionsEnabled() {
    return FeatureManager::Configuration().MissionsV2.IsEnabled();
}

} // namespace

void MissionsFooterButtonView::OnStart() {
    _tabView->ClaimStateChanged.Subscribe(this, &MissionsFooterButtonView::SetClaimable);
    if (!DailyMissionsEnabled()) {
        return;
    }
    if (const auto daily = ServiceController::TryGet<MissionsV2Manager>()) {
        // Remembers that the subscription was made, so OnDestroy need not ask the feature
        // configuration again, which could answer differently by then.
        _followsDailyMissions = true;
        daily->ClaimableCountChanged.Subscribe(this, &MissionsFooterButtonView::OnDailyClaimableCountChanged);
        // The event reports later changes, so the present state is read once here.
        SetClaimable(daily->HasClaimableReward());
    }
}

void MissionsFooterButtonView::OnDailyClaimableCountChanged() {
    if (const auto daily = ServiceController::TryGet<MissionsV2Manager>()) {
        SetClaimable(daily->HasClaimableReward());
    }
}

void MissionsFooterButtonView::SetClaimable(bool claimable) {
    _claimable = claimable;
    if (claimable) {
        _uiShiny->SetEnabled(true);
        _uiShiny->Play(true);
    } else {
        _uiShiny->Stop();
        _uiShiny->SetEnabled(false);
    }
    // Stops a tint still running, so that two quick changes do not leave two tweens pulling the
    // same image towards different colours.
    _tint.Kill();
    _tint = Tween::Tint(*_sheetImage, claimable ? _claimableColor : Colors::White, TintSeconds);
    const auto navBar = ServiceController::TryGet<NavBarController>();
    if (!navBar) {
        return;
    }
    // The badge is filed under a screen type, and the enabled feature decides which of the two
    // screens that is.
    if (DailyMissionsEnabled()) {
        navBar->SetNotificationActive<MissionsV2ScreenView>(claimable);
    } else {
        navBar->SetNotificationActive<MissionsScreenView>(claimable);
    }
}

void MissionsFooterButtonView::OnDestroy() {
    _tint.Kill();
    // The tab may already be gone when this component is destroyed.
    if (_tabView) {
        _tabView->ClaimStateChanged.UnsubscribeAll(this);
    }
    if (!_followsDailyMissions) {
        return;
    }
    if (const auto daily = ServiceController::TryGet<MissionsV2Manager>()) {
        daily->ClaimableCountChanged.UnsubscribeAll(this);
    }
}

} // namespace Corvel
