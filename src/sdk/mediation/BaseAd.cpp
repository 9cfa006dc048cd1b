/*
 * Follows one ad through loading and showing, and builds the reports that describe it. The adapter
 * calls OnLoading, then OnLoadSuccess or OnLoadFailed, and OnSpent once the ad is used up. Each
 * loading gets a new id, and a show copies it into _displayedAdId, which is what makes IsShowing
 * true; a show must therefore follow a loading.
 */
#include "sdk/mediation/BaseAd.h"

#include "engine/data/Enum.h"
#include "engine/data/TimeSpan.h"
#include "engine/data/codec/Guid.h"
#include "engine/runtime/Time.h"
#include "sdk/core/utils/PlatformUtils.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/MediationAdapter.h"
#include "sdk/tracking/AnalyticsManager.h"

namespace Corvel::Sdk {

void BaseAd::Initialize() {
    if (IsEnabled() && AdsManager::Adapter().IsSdkInitialized()) {
        // Set before StartLoading, which may move the state on to Loading within the call; setting
        // it afterwards would undo that.
        _state = AdLoadingState::Initialized;
        StartLoading();
    }
}

void BaseAd::Enable() {
    _state = AdLoadingState::NotInitialized;
    Initialize();
}

void BaseAd::OnLoading() {
    if (!IsEnabled()) {
        return;
    }
    _state = AdLoadingState::Loading;
    _info = {};
    _loadedAdId = Guid::New().ToString();
    _loadStartedAt = Clock::Monotonic();
    OnLoadingStateChanged();
}

void BaseAd::OnLoadSuccess(const QuorvinAdInfo& info) {
    _info = info;
    EndLoading(AdLoadingState::Loaded);
}

void BaseAd::OnLoadFailed() {
    EndLoading(AdLoadingState::Failed);
}

void BaseAd::EndLoading(AdLoadingState outcome) {
    if (!IsEnabled()) {
        return;
    }
    _state = outcome;
    // The monotonic clock ignores changes to the device's time. A load of 1.25 seconds is reported
    // as 1250.
    _loadingMilliseconds =
        static_cast<int>(TimeSpan::FromSeconds(Clock::Monotonic() - _loadStartedAt).TotalMilliseconds());
    OnLoadingStateChanged();
}

void BaseAd::OnSpent() {
    // Only a loaded ad goes back to Initialized, so an ad disabled during its show stays disabled.
    if (IsLoaded()) {
        _state = AdLoadingState::Initialized;
    }
}

void BaseAd::OnImpression() const {
    ImpressionAnalyticsInfo impression;
    static_cast<AdAnalyticsInfo&>(impression) = Report();
    impression.Format = _format;
    impression.Id = _loadedAdId;
    impression.AdPlatform = AdsManager::MediationName();
    impression.AdUnitFormat = Enum::Name(_format);
    impression.Currency = "USD";
    impression.Revenue = _info.Revenue;
    impression.AppVersion = PlatformUtils::Version;
    AnalyticsManager::Events().OnImpressionTrackedEvent.Raise(impression);
}

AdAnalyticsInfo BaseAd::Report() const {
    AdAnalyticsInfo report;
    report.AdTag = _type;
    report.AdNetworkName = _info.AdNetworkName;
    report.Creative = _info.Creative;
    report.ImpressionId = _loadedAdId;
    report.AdLoadingTime = _loadingMilliseconds;
    report.AdCount = AdCount();
    report.AdLoaded = IsLoaded();
    if (_format == AdFormat::Interstitial) {
        report.InterstitialCpm = _info.Revenue;
    } else if (_format == AdFormat::RewardedVideo) {
        report.RewardedVideoCpm = _info.Revenue;
    }
    return report;
}

void BaseAd::OnAdShowLifecycleStart(std::string type) {
    _type = std::move(type);
    _displayedAdId = _loadedAdId;
}

} // namespace Corvel::Sdk
