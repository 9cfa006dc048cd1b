#pragma once

#include "engine/object/Event.h"

#include <string>

namespace Corvel::Sdk::Qel {

struct QelAdInfo {
    std::string Name;
    std::string Id;
    std::string AdFormat;
    double Revenue = 0;
    std::string CreativeId;
};

struct QelErrorInfo {
    int Code = -1;
    std::string Message;
};

/// What the ad network reports when it runs without the mediation. Subscribers are called on the main thread.
class QelSdkCallbacks {
public:
    template <class... HiddenArgs>
    struct FormatEvents {
        Event<QelAdInfo> OnAdLoaded;
        Event<QelErrorInfo> OnAdLoadFailed;
        Event<QelAdInfo> OnAdDisplayed;
        Event<QelAdInfo> OnAdClicked;
        Event<QelAdInfo> OnAdImpression;
        Event<HiddenArgs...> OnAdHidden;
    };

    Event<bool> OnSdkInitialized;
    FormatEvents<QelAdInfo> Interstitial;
    /// Its hiding also says whether the reward was earned.
    FormatEvents<bool, QelAdInfo> Rewarded;

    static QelSdkCallbacks& Instance();
    /// Takes one event of the native library, on any thread. A malformed one is logged; a malformed field is defaulted.
    static void HandleEventBackgroundCallback(const std::string& propsStr);
};

} // namespace Corvel::Sdk::Qel
