#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"
#include "meta/events/EventsController.h"
#include "skins/outfits/SkinOutfitData.h"

#include <algorithm>
#include <string>

namespace Corvel {

/// The remote configuration of outfits: their prices, the cut of the weekly offer, and that offer's schedule.
struct CharacterOutfitsConfig : GatedFeatureConfig, IEventConfig, IEconomyFeature {
    CharacterOutfitsConfig() { IsEnabled = true; }

    bool TestingLayerContains(SkinOutfitTestingLayer layer) const {
        return layer == SkinOutfitTestingLayer::Layer0 ||
               std::ranges::count(OutfitTestingLayers, static_cast<int>(layer)) > 0;
    }

    EventId GetEventId() const override { return EventId::CharacterOutfits; }
    std::vector<std::string> GetCronSchedules() const override { return Crons; }
    std::vector<int> GetScheduleTypes() const override { return ScheduleTypes; }
    std::vector<int> GetWindowDurationsInHours() const override { return DurationsInHours; }
    std::vector<int> GetBleedingTimesInHours() const override { return BleedingTimesInHours; }
    std::vector<std::string> DebugSinkIds() const override { return {OutfitCostCoins, OutfitCostGems}; }

    /// The full prices, by the outfit's currency.
    std::string OutfitCostCoins = "co_62";
    std::string OutfitCostGems = "ge_03";
    /// The share taken off during the offer.
    float OutfitCostReducedCoins = 0.15f;
    float OutfitCostReducedGems = 0.15f;
    bool UseOutfitAsPreview = true;
    FixedArray<int> OutfitTestingLayers{0, 1};
    /// Every Monday, for a week.
    FixedArray<std::string> Crons{"0 0 * * 1"};
    FixedArray<int> DurationsInHours{168};
    FixedArray<int> BleedingTimesInHours{0};
    FixedArray<int> ScheduleTypes{1};
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, OutfitCostCoins, OutfitCostGems, OutfitCostReducedCoins,
                          OutfitCostReducedGems, UseOutfitAsPreview, OutfitTestingLayers, Crons, DurationsInHours,
                          BleedingTimesInHours, ScheduleTypes)
};

} // namespace Corvel
