/*
 * Holds the skin shop's settings with their defaults, and answers the feature and economy
 * interfaces from the same fields.
 */
#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"

#include <string>
#include <vector>

namespace Corvel {

/// The remote configuration of the skin shop.
struct SkinShopV2Config : FeatureConfig, IEconomyFeature {
    bool GetIsEnabledValue() const override { return IsEnabled; }
    int GetFirstTimeAppearanceValue() const override { return FirstTimeAppearance; }
    std::vector<std::string> DebugSinkIds() const override { return {CommonSkinSink, EpicSkinSink}; }

    bool IsEnabled = true;
    int FirstTimeAppearance = 3;
    int BotCustomSkinChance = 19;
    std::string CommonSkinSink = "co_37";
    std::string EpicSkinSink = "ge_12";
    // The first two fields are given lower-case names of their own; the others are listed under
    // their member names.
    CORVEL_FIELDS(Named("isEnabled", IsEnabled), Named("firstTimeAppearance", FirstTimeAppearance), BotCustomSkinChance,
                  CommonSkinSink, EpicSkinSink)
};

} // namespace Corvel
