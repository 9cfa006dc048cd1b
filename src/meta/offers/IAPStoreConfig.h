#pragma once

#include "economy/IEconomyFeature.h"
#include "engine/data/Fields.h"
#include "features/FeatureConfig.h"

#include <string>
#include <vector>

namespace Corvel {

/// So many coins or gems, and what they cost.
struct ShopPack {
    /// The last part of its product id.
    std::string Name;
    std::string Tap;
    /// In gems for coins, and in cents for gems.
    int Price = 0;
    CORVEL_FIELDS(Name, Tap, Price)
};

/// The remote configuration of the shop. Packs are listed from the smallest to the largest.
struct IAPStoreConfig : GatedFeatureConfig, IEconomyFeature {
    IAPStoreConfig() { IsEnabled = true; }

    FixedArray<ShopPack> CoinPacks{{"coins_tiny", "co_pack_1", 20},
                                   {"coins_small", "co_pack_2", 50},
                                   {"coins_medium", "co_pack_3", 120},
                                   {"coins_large", "co_pack_4", 300},
                                   {"coins_huge", "co_pack_5", 700}};
    FixedArray<ShopPack> GemPacks{{"gems_tiny", "ge_pack_1", 99},
                                  {"gems_small", "ge_pack_2", 299},
                                  {"gems_medium", "ge_pack_3", 499},
                                  {"gems_large", "ge_pack_4", 999},
                                  {"gems_huge", "ge_pack_5", 1999}};
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, CoinPacks, GemPacks)

    std::vector<std::string> DebugTapIds() const override {
        std::vector<std::string> ids;
        for (const auto* packs : {&CoinPacks, &GemPacks}) {
            for (const ShopPack& pack : *packs) {
                ids.push_back(pack.Tap);
            }
        }
        return ids;
    }
};

} // namespace Corvel
