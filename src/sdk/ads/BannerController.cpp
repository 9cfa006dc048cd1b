/*
 * Keeps the ad banner in step with the game by turning event bus signals into calls that show or
 * hide it. A match start or revive leads to the in-game banner, a finish or revive popup leads
 * back to the menu banner, and the break popup and bonus gameplay switch it in between. The static
 * methods act on the shared SDK banner and keep no state; the instance adds `_isInGame`, through
 * which a delayed show notices that the match has ended.
 */
#include "sdk/ads/BannerController.h"

#include "core/signals/EventBus.h"
#include "engine/async/Waits.h"
#include "features/FeatureManager.h"
#include "meta/missions/FirstWeekController.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/ads/DestroyBannersWhenHiddenConfig.h"
#include "sdk/ads/InGameBannerConfig.h"
#include "sdk/ads/UIBannerConfig.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/Banner.h"

namespace Corvel {

namespace {

constexpr float InGameBannerDelay = 0.6f;

bool DestroysHiddenBanners() {
    return FeatureManager::Configuration().DestroyBannersWhenHidden.IsEnabled();
}

bool HasMenuBanner() {
    return FeatureManager::Configuration().UIBanner.IsEnabled();
}

bool HasInGameBanner() {
    return FeatureManager::Configuration().InGameBanner.IsEnabled();
}

bool AreBannersBanned() {
    return FirstWeekController::IsChangeActive(FtueChange::ForceNoBanner);
}

void SetBannerShown(bool isShown) {
    if (isShown) {
        BannerController::ShowAdBanner();
    } else {
        BannerController::HideAdBanner();
    }
}

void SetInGameBannerShown(bool isShown) {
    if (BannerController::ShouldHandleInGameBanner()) {
        SetBannerShown(isShown);
    }
}

} // namespace

void BannerController::ShowAdBanner() {
    Sdk::Banner& banner = Sdk::AdsManager::GetBanner();
    // Enabling comes before showing, and `HideAdBanner` mirrors it by hiding before disabling, so
    // the show call meets an enabled banner.
    if (DestroysHiddenBanners() && !banner.IsEnabled()) {
        banner.Enable();
    }
    Sdk::QuorvinTallix::ShowBanner();
}

void BannerController::HideAdBanner() {
    Sdk::QuorvinTallix::HideBanner();
    Sdk::Banner& banner = Sdk::AdsManager::GetBanner();
    if (DestroysHiddenBanners() && banner.IsEnabled()) {
        banner.Disable();
    }
}

bool BannerController::ShouldHandleInGameBanner() {
    return !FeatureManager::Configuration().UIBanner.Config().IsEnabled && HasInGameBanner() && !AreBannersBanned();
}

void BannerController::OnServiceInitialize() {
    // With both features off the banner is left untouched. With only `DestroyBannersWhenHidden`
    // on, this becomes a hide, which also disables a banner that is enabled at startup.
    if (HasMenuBanner() || DestroysHiddenBanners()) {
        SetBannerShown(HasMenuBanner());
    }
    EventBus::GameStartedAllModes.Subscribe(this, &BannerController::OnMatchRunning);
    EventBus::ReviveSuccess.Subscribe(this, &BannerController::OnMatchRunning);
    EventBus::GameFinishedAllModes.Subscribe(this, &BannerController::OnMenusOpened);
    EventBus::RevivePopupOpened.Subscribe(this, &BannerController::OnMenusOpened);
    // The flag is inverted: an open popup hides the banner, and closing it shows the banner again.
    EventBus::BreakTimePopUp.Subscribe(this, [](bool isOpen) { SetInGameBannerShown(!isOpen); });
    EventBus::BonusGameplayStartEnd.Subscribe(this, [](bool isStarted) { SetInGameBannerShown(isStarted); });
}

void BannerController::OnDispose() {
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::ReviveSuccess.UnsubscribeAll(this);
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
    EventBus::RevivePopupOpened.UnsubscribeAll(this);
    EventBus::BreakTimePopUp.UnsubscribeAll(this);
    EventBus::BonusGameplayStartEnd.UnsubscribeAll(this);
}

void BannerController::OnMatchRunning(GameMode mode) {
    if (mode == GameMode::PartyMode || AreBannersBanned()) {
        HideAdBanner();
        return;
    }
    _isInGame = true;
    if (HasInGameBanner()) {
        ShowInGameBanner().Forget();
    } else {
        HideAdBanner();
    }
}

Task<> BannerController::ShowInGameBanner() {
    co_await Wait::Seconds(InGameBannerDelay, LifetimeToken());
    // The match may end during the delay. `OnMenusOpened` has then cleared the flag and made its
    // own choice, which a late show would override.
    if (_isInGame) {
        ShowAdBanner();
    }
}

void BannerController::OnMenusOpened(GameMode mode) {
    if (mode == GameMode::PartyMode) {
        HideAdBanner();
        return;
    }
    _isInGame = false;
    SetBannerShown(HasMenuBanner());
}

} // namespace Corvel
