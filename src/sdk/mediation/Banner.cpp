/*
 * Carries the game's Show and Hide calls to the mediation adapter. A Show that comes too early is
 * kept in _rememberedShow and replayed by OnInitialized, which the adapter calls once the first
 * load has been asked for. While the banner is showing, the caller's callback hears the height
 * after each successful load.
 */
#include "sdk/mediation/Banner.h"

#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/MediationAdapter.h"
#include "sdk/placeholder/AdCanvas.h"
#include "sdk/tracking/AnalyticsManager.h"

namespace Corvel::Sdk {

void Banner::Show(DisplayCallback onBannerDisplayed) {
    if (!IsEnabled() || IsShowing()) {
        return;
    }
    if (!AdsManager::Adapter().IsSdkInitialized() || State() == AdLoadingState::NotInitialized) {
        _rememberedShow = std::move(onBannerDisplayed);
        return;
    }
    OnAdShowLifecycleStart({});
    _onBannerDisplayed = std::move(onBannerDisplayed);
    AdsManager::Adapter().ShowBanner();
    AdCanvas::Instance().SetBannerBackgroundVisibility(true);
    AnalyticsManager::Events().OnBannerShownEvent.Raise(Report());
}

void Banner::Hide() {
    // Forgets an early Show as well, so that it is not replayed after the game has changed its
    // mind.
    _rememberedShow.reset();
    if (!IsShowing()) {
        return;
    }
    _onBannerDisplayed = {};
    OnAdShowLifecycleEnd();
    AdsManager::Adapter().HideBanner();
    AdCanvas::Instance().SetBannerBackgroundVisibility(false);
}

void Banner::Disable() {
    Hide();
    BaseAd::Disable();
    AdsManager::Adapter().DestroyBanner();
}

void Banner::OnInitialized() {
    if (auto remembered = std::exchange(_rememberedShow, std::nullopt)) {
        Show(std::move(*remembered));
    }
}

void Banner::OnClicked() const {
    AnalyticsManager::Events().OnBannerClickedEvent.Raise(Report());
}

void Banner::StartLoading() {
    AdsManager::Adapter().InitializeBanner();
}

void Banner::OnLoadingStateChanged() {
    if (IsLoaded() && _onBannerDisplayed) {
        _onBannerDisplayed(NativeHeight());
    }
}

float Banner::NativeHeight() {
    if (!_nativeHeight) {
        _nativeHeight = AdsManager::Adapter().Platform()->BannerHeight();
    }
    // The platform's first answer is kept: 90 gives 90, while 0 gives BANNER_HEIGHT, which is 50.
    return *_nativeHeight > 0.f ? *_nativeHeight : BANNER_HEIGHT;
}

} // namespace Corvel::Sdk
