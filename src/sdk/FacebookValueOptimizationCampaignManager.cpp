/*
 * Listens to the revenue of each tracked impression and answers with custom events for Adjust.
 * Init restores the sum saved by an earlier run, fetches the configuration and, if that allows
 * sending, subscribes to the analytics events. From then on OnImpressionTracked judges each
 * revenue by itself and as part of the running sum, which it saves again. A debugger section shows
 * the counters, the threshold and the sum.
 */
#include "sdk/FacebookValueOptimizationCampaignManager.h"

#include "engine/data/Numbers.h"
#include "engine/data/Preferences.h"
#include "engine/runtime/UntilShutdown.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/debugger/CustomDebugger.h"
#include "sdk/debugger/DebuggerCanvas.h"
#include "sdk/debugger/Screen.h"
#include "sdk/tracking/AnalyticsManager.h"

namespace Corvel::Sdk {

namespace {

constexpr double LowValueFloor = 0.001f;
constexpr std::string_view AggregatedRevenueKey = "FacebookValueOptimizationCampaign-AggregatedRevenueKey";
constexpr std::string_view RevenuePattern = "0.00000000";

void SendToAttribution(std::string eventName) {
    QuorvinTallix::TrackCustomEvent(std::move(eventName), {}, {}, {AnalyticsProvider::Adjust});
}

class FacebookValueOptimizationCampaignDebuggerSection final : public Debugger::CustomDebugger {
public:
    std::string GetTitle() const override { return "Facebook VOC"; }
    int GetOrderIndex() const override { return 0; }

    void SetupScreen(Debugger::Screen& screen) override {
        // Being static, this pointer needs no capture in the lambdas below, which read the
        // manager's current values whenever they are called.
        static constexpr auto Campaign = FacebookValueOptimizationCampaignManager::Instance;
        screen.Label("Version", "v0.3");
        screen.Button("Refresh", [&screen] { screen.RefreshWidgets(); });
        screen.Label("# LR events", [] { return std::to_string(Campaign().NumberOfLowRevenueEvents); });
        screen.Label("# HR events", [] { return std::to_string(Campaign().NumberOfHighRevenueEvents); });
        screen.Label("High revenue threshold",
                     [] { return Numbers::Format(Campaign().Config.highRevenueThreshold, RevenuePattern); });
        screen.Label("Aggregated revenue",
                     [] { return Numbers::Format(Campaign().AggregatedRevenue(), RevenuePattern); });
    }
};

} // namespace

FacebookValueOptimizationCampaignManager& FacebookValueOptimizationCampaignManager::Instance() {
    return Engine::UntilShutdown<FacebookValueOptimizationCampaignManager>();
}

void FacebookValueOptimizationCampaignManager::Init() {
    _aggregatedRevenue = Preferences::GetFloat(AggregatedRevenueKey);
    Config = QuorvinTallix::GetItemOrDefault<FacebookValueOptimizationCampaignConfig>();
    Debugger::DebuggerCanvas::Register<FacebookValueOptimizationCampaignDebuggerSection>();
    // The order of the two tests matters: while sending is off the flag stays unset, so a later
    // Init with sending on can still subscribe. Once it is set, another Init adds no second
    // subscription, which would count each impression twice.
    if (Config.sendEvents && !std::exchange(_isListening, true)) {
        AnalyticsManager::Events().OnImpressionTrackedEvent.Subscribe([](const ImpressionAnalyticsInfo& impression) {
            Instance().OnImpressionTracked(impression.Revenue.value_or(0));
        });
    }
}

// With a threshold of 0.05 and a sum of 0.048, a revenue of 0.003 makes 0.051: high_revenue is
// sent and the sum restarts at 0, without carrying over the 0.001 in excess. One impression can
// send both events, as a revenue of 0.001 does on a sum of 0.0495.
void FacebookValueOptimizationCampaignManager::OnImpressionTracked(double revenue) {
    if (revenue > 0 && revenue <= LowValueFloor) {
        SendToAttribution("low_revenue");
        ++NumberOfLowRevenueEvents;
    }
    if (Config.highRevenueThreshold <= 0) {
        return;
    }
    _aggregatedRevenue += revenue;
    if (_aggregatedRevenue >= Config.highRevenueThreshold) {
        SendToAttribution("high_revenue");
        ++NumberOfHighRevenueEvents;
        _aggregatedRevenue = 0;
    }
    // Saved after the reset, so that a sum already reported is not counted again in the next run.
    Preferences::SetFloat(AggregatedRevenueKey, static_cast<float>(_aggregatedRevenue));
}

} // namespace Corvel::Sdk
