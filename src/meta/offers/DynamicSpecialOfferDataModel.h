#pragma once

#include "utils/saveddata/AbstractDataModel.h"

namespace Corvel {

/// The offer now running, or the last one, in the save store.
class DynamicSpecialOfferDataModel final : public AbstractDataModel<DynamicSpecialOfferDataModel> {
public:
    static constexpr std::string_view KeyPrefix = "DynamicSpecialOffer";

    /// How many offers have been made, this one included.
    int Counter() const { return GetInt("Counter"); }
    void SetCounter(int counter) { SetInt("Counter", counter); }

    DateTime EndTime() const { return GetDateTime("EndTime"); }
    void SetEndTime(DateTime time) { SetDateTime("EndTime", time); }

    int Coins() const { return GetInt("Coins"); }
    void SetCoins(int coins) { SetInt("Coins", coins); }
    int Gems() const { return GetInt("Gems"); }
    void SetGems(int gems) { SetInt("Gems", gems); }
    /// Empty when the offer holds no skin.
    std::string SkinId() const { return GetString("SkinId"); }
    void SetSkinId(std::string_view id) { SetString("SkinId", id); }
    int PriceCents() const { return GetInt("PriceCents"); }
    void SetPriceCents(int cents) { SetInt("PriceCents", cents); }

    bool IsPurchased() const { return GetBool("Purchased"); }
    void SetPurchased(bool purchased) { SetBool("Purchased", purchased); }
    /// When the home screen last opened the offer by itself.
    DateTime LastPrompt() const { return GetDateTime("LastPrompt"); }
    void SetLastPrompt(DateTime time) { SetDateTime("LastPrompt", time); }
};

} // namespace Corvel
