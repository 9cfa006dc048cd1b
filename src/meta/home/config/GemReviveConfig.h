/*
 * Holds the defaults of reviving for gems and names its two sinks for the economy's debug listing.
 */
#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"
#include "utils/BuildInfo.h"

#include <string>
#include <vector>

namespace Corvel {

/// The remote configuration of reviving for gems.
struct GemReviveConfig : GatedFeatureConfig, IEconomyFeature {
    // The switch is a member of the base, so its default is set in the constructor body and not by
    // an initialiser below.
    GemReviveConfig() { IsEnabled = true; }

    int FirstReviveCost = 15;
    bool CapMinimumGemPack = false;
    // Built from the application's id, so the default follows the build it runs in.
    std::string MinimumGemPack = std::string(BuildInfo::ApplicationId) + ".iap.gems_medium";
    bool ButtonsLayoutB = false;
    std::string FirstReviveSink = "rv";
    std::string SecondPlusReviveSink = "ge_24";
    bool ContextualCost = false;
    float GemCostPerPaint = 1.f;
    FixedArray<float> AdaptiveMultipliers;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, FirstReviveCost, CapMinimumGemPack, MinimumGemPack, ButtonsLayoutB,
                          FirstReviveSink, SecondPlusReviveSink, ContextualCost, GemCostPerPaint, AdaptiveMultipliers)

    std::vector<std::string> DebugSinkIds() const override { return {FirstReviveSink, SecondPlusReviveSink}; }
};

} // namespace Corvel
