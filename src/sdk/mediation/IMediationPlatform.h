#pragma once

#include "engine/object/Event.h"
#include "sdk/tracking/AdAnalyticsInfo.h"

#include <optional>
#include <string>

namespace Corvel::Sdk {

/// What the mediation knows of the ad that it has loaded.
struct QuorvinAdInfo {
    std::string AdNetworkName;
    std::string Creative;
    std::optional<double> Revenue;
};

struct AdError {
    int ErrorCode = 0;
    std::string ErrorMessage;
    int AdNetworkErrorCode = 0;
    std::string AdNetworkErrorMessage;
};

/// What the mediation reports of one format, on the main thread.
struct AdUnitEvents {
    Event<QuorvinAdInfo> Loaded;
    Event<AdError> LoadFailed;
    Event<AdError> ShowFailed;
    Event<> Impression;
    Event<> Clicked;
    /// It may come shortly after `Closed`.
    Event<> Rewarded;
    Event<> Closed;
};

/// The outside service that finds ads and puts them on the screen. It pauses the game under a full-screen one, and
/// refreshes a banner by itself once one has loaded.
class IMediationPlatform : public Object {
public:
    Event<> InitializationCompleted;
    AdUnitEvents InterstitialEvents;
    AdUnitEvents RewardedEvents;
    AdUnitEvents BannerEvents;

    virtual void Initialize(const std::string& appKey, bool consent) = 0;
    virtual void Load(AdFormat format) = 0;
    virtual void Show(AdFormat format) = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    /// The loaded banner's height in density-independent points; not positive when it cannot tell.
    virtual float BannerHeight() const = 0;
};

} // namespace Corvel::Sdk
