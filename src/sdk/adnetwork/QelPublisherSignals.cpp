/*
 * Keeps one collector that follows ad events and sends the publisher signals as a single JSON
 * text. With consent, StartCollecting creates the app and ads parts and subscribes. Load requests
 * and finished loads update the ads part and send everything again, while showing, click, close,
 * review and impression only update it and go out with the next send.
 */
#include "sdk/adnetwork/QelPublisherSignals.h"

#include "engine/runtime/UntilShutdown.h"
#include "sdk/adnetwork/QelAdsSignalsCollector.h"
#include "sdk/adnetwork/QelAppSignalsCollector.h"
#include "sdk/adnetwork/QelLogger.h"
#include "sdk/adnetwork/QelSdk.h"
#include "sdk/core/utils/PlatformUtils.h"
#include "sdk/tracking/AnalyticsManager.h"

namespace Corvel::Sdk::Qel {

namespace {

class QelSignalsCollector final : public Object {
public:
    std::optional<std::string> LastCollectedSignals;

    void StartCollecting() {
        using enum QelPlacement;
        // Both parts are made before the first subscription, because the handlers use _ads without
        // a check.
        _app = MakeRef<QelAppSignalsCollector>();
        _ads.emplace();
        AnalyticsEvents& events = AnalyticsManager::Events();
        events.OnImpressionTrackedEvent.Subscribe(this,
                                                  [this](const auto& info) { _ads->UpdateAdImpressionInfo(info); });
        FollowLoading(fs, events.OnInterstitialLoadRequestEvent, events.OnInterstitialLoadedEvent);
        FollowLoading(rv, events.OnRewardedVideoLoadRequestEvent, events.OnRewardedVideoLoadedEvent);
        FollowShowing(fs, events.OnInterstitialShownEvent, events.OnInterstitialClickedEvent,
                      events.OnInterstitialDismissedEvent, events.OnInterstitialAdReviewEvent);
        FollowShowing(rv, events.OnRewardedVideoShownEvent, events.OnRewardedVideoClickedEvent,
                      events.OnRewardedVideoClosedEvent, events.OnRewardedVideoAdReviewEvent);
    }

    void SendSignals() {
        // An exception from collecting or sending is logged here, so it does not reach the
        // analytics event that led to the call.
        try {
            Json signals = Json::MakeObject({{"engine_version", PlatformUtils::SdkVersion}});
            // StartCollecting fills _app before _ads, so a filled _ads means that both are there.
            // Without consent both stay empty and only the first entry goes out.
            if (_ads) {
                _app->AppendTo(signals);
                _ads->AppendTo(signals);
            }
            // Kept before the library is called, so the text can be read back even if that call
            // throws.
            LastCollectedSignals = signals.Dump();
            QelSdk::SetPublisherSignals(*LastCollectedSignals);
        } catch (const std::exception& error) {
            QelLogger::LogError(std::string("Send Publisher Signals error: ") + error.what());
        }
    }

private:
    using AdEvent = AnalyticsEvents::AdEvent;

    void FollowLoading(QelPlacement placement, AdEvent& requested, AdEvent& loaded) {
        // The handler copies the placement, since the parameter is gone when the event fires. The
        // update comes before the send so that the signals already include this request.
        requested.Subscribe(this, [=, this](const auto& info) {
            _ads->UpdateLoadRequestInfo(placement, info);
            SendSignals();
        });
        loaded.Subscribe(this, [=, this](const auto& info) {
            _ads->UpdateAdLoadedInfo(placement, info);
            SendSignals();
        });
    }

    void FollowShowing(QelPlacement placement, AdEvent& shown, AdEvent& clicked, AdEvent& closed,
                       Event<AdReviewAnalyticsInfo>& reviewed) {
        shown.Subscribe(this, [=, this](const auto&) { _ads->UpdateAdShownInfo(placement); });
        clicked.Subscribe(this, [=, this](const auto&) { _ads->UpdateAdClickInfo(placement); });
        closed.Subscribe(this, [=, this](const auto& info) { _ads->UpdateAdCloseInfo(placement, info); });
        reviewed.Subscribe(this, [=, this](const auto& info) { _ads->UpdateAdReviewInfo(placement, info); });
    }

    Ref<QelAppSignalsCollector> _app;
    std::optional<QelAdsSignalsCollector> _ads;
};

// Holds an empty reference until Initialize fills it, which is how a first call is told from later
// ones.
Ref<QelSignalsCollector>& Collector() {
    return Engine::UntilShutdown<Ref<QelSignalsCollector>>();
}

} // namespace

void QelPublisherSignals::Initialize(bool consent) {
    if (Collector()) {
        return;
    }
    // Set before the work that may throw, so a start that fails still counts as the first call.
    Collector() = MakeRef<QelSignalsCollector>();
    try {
        if (consent) {
            Collector()->StartCollecting();
        }
        Collector()->SendSignals();
    } catch (const std::exception& error) {
        QelLogger::LogError(std::string("Qel publisher signals: initialization error: ") + error.what());
    }
}

std::optional<std::string> QelPublisherSignals::GetLastCollectedSignals() {
    // A call before Initialize finds no collector and gets an empty result.
    return Collector() ? Collector()->LastCollectedSignals : std::nullopt;
}

} // namespace Corvel::Sdk::Qel
