#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"

#include <string>
#include <vector>

namespace Corvel {

/// The remote configuration of the generated special offer: a bundle of coins, gems and a skin that the player does
/// not have, sold for one price for a limited time, and then offered again after a pause.
struct DynamicSpecialOfferConfig : GatedFeatureConfig, IEconomyFeature {
    DynamicSpecialOfferConfig() { FirstTimeAppearance = 5; }

    /// How long one offer can be bought.
    int DurationHours = 24;
    /// Between the end of one offer and the start of the next.
    int CooldownHours = 48;
    /// The home screen opens the offer by itself at most this often.
    int PromptIntervalHours = 8;
    /// In cents of the store's currency.
    int PriceCents = 499;
    std::string CoinsTap = "co_special_offer";
    std::string GemsTap = "ge_special_offer";
    /// A skin that the player has not unlocked goes with it, while there is one.
    bool IncludesSkin = true;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, DurationHours, CooldownHours, PromptIntervalHours, PriceCents, CoinsTap,
                          GemsTap, IncludesSkin)

    std::vector<std::string> DebugTapIds() const override { return {CoinsTap, GemsTap}; }
};

} // namespace Corvel
