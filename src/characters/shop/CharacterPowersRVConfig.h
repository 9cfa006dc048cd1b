#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"

namespace Corvel {

/// How far a rewarded video may stand in for coins and gems around characters.
struct CharacterPowersRVConfig : GatedFeatureConfig, IEconomyFeature {
    CharacterPowersRVConfig() { IsEnabled = true; }

    /// The dearest classic chest that a video may pay, by currency.
    int ClassicChestMaxCO = 10000;
    int ClassicChestMaxGE = 40;
    /// The dearest upgrade (coins) and evolution (gems) that a video may pay.
    int MaxCPUpgradeCost = 10000;
    int MaxCPEvolveCost = 40;
    /// The most that a video makes up for in the not-enough popup.
    int NotEnoughMaxCO = 0;
    int NotEnoughMaxGE = 0;
    /// One outfit offer in this many is free for a video; below 1, none is.
    int OutfitDealFreq = 4;
    bool RefreshCardOffers = true;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, ClassicChestMaxCO, ClassicChestMaxGE, MaxCPUpgradeCost, MaxCPEvolveCost,
                          NotEnoughMaxCO, NotEnoughMaxGE, OutfitDealFreq, RefreshCardOffers)
};

} // namespace Corvel
