#pragma once

#include "core/services/IService.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/EconomyController.h"
#include "engine/data/Fields.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace Corvel {

/// The rules of the chests of character cards.
// TODO(chests): the remaining fields, and their reading from the characters' remote configuration
struct PowersChestConfig {
    /// The classic skin chest's price once the per-purchase overrides are used up.
    std::string ClassicSkinChestSink = "co_67";
    FixedArray<std::string> ClassicSkinChestSinkOverrides;
    /// Cards that a chest starts with, by rarity from Common to Legendary.
    FixedArray<int> StartCardCounts{10, 70, 170, 240};
    CORVEL_FIELDS(ClassicSkinChestSink, ClassicSkinChestSinkOverrides, StartCardCounts)
};

/// Fills the chests of character cards.
// TODO(chests): everything but the configuration and the classic chests count; the fallback is the first one for
// every type
class PowersChestController final : public Object, public IService {
public:
    static constexpr std::string_view ClassicChestPurchaseCountKey = "PowersChestController.ClassicChestPurchaseCount";

    void OnServiceInitialize() override {}

    const PowersChestConfig& ChestConfig() const { return _config; }
    PowersChestConfig& ChestConfig() { return _config; }

    int ClassicChestPurchaseCount() const { return VandorStorage::GetInt(ClassicChestPurchaseCountKey); }
    void SetClassicChestPurchaseCount(int count) { VandorStorage::SetInt(ClassicChestPurchaseCountKey, count); }

    /// The cards that a chest of that rarity starts with.
    int GetMinimalCardCountForRarity(int rarityIndex) const {
        const auto& counts = _config.StartCardCounts;
        if (counts.empty()) {
            return 0;
        }
        return counts[std::clamp<std::size_t>(rarityIndex < 0 ? 0 : rarityIndex, 0, counts.size() - 1)];
    }

    CurrencyAmount GetChestFallbackCurrency(ChestType) const {
        return ServiceController::Get<EconomyController>()->GetTap("co_18");
    }

private:
    PowersChestConfig _config;
};

} // namespace Corvel
