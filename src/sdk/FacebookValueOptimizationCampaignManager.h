#pragma once

#include "engine/data/Fields.h"

#include <string_view>

namespace Corvel::Sdk {

struct FacebookValueOptimizationCampaignConfig {
    static constexpr std::string_view ClassName = "FacebookValueOptimizationCampaignConfig";

    bool sendEvents = false;
    /// Nothing is summed at 0 or less.
    double highRevenueThreshold = 0;

    CORVEL_FIELDS(sendEvents, highRevenueThreshold)
};

/// Turns the revenue of impressions into two attribution events: one for each tiny revenue, and one each time the sum
/// reaches a threshold.
class FacebookValueOptimizationCampaignManager {
public:
    int NumberOfLowRevenueEvents = 0;
    int NumberOfHighRevenueEvents = 0;
    FacebookValueOptimizationCampaignConfig Config;

    static FacebookValueOptimizationCampaignManager& Instance();

    void Init();
    double AggregatedRevenue() const { return _aggregatedRevenue; }

private:
    void OnImpressionTracked(double revenue);

    double _aggregatedRevenue = 0;
    bool _isListening = false;
};

} // namespace Corvel::Sdk
