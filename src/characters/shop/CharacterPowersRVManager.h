#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <string_view>

namespace Corvel {

struct CharacterPowersRVConfig;

/// Decides where a rewarded video may pay instead of currency: the classic chest, upgrades, outfit offers and the
/// reshuffle of the day's card offers.
class CharacterPowersRVManager final : public Object, public IService {
public:
    static constexpr std::string_view OutfitDealStreakKey = "cp_ods";

    static const CharacterPowersRVConfig& Config();
    /// The switch, once enough games have been played.
    static bool IsEnabled();

    void OnServiceInitialize() override;

    /// Asked when a new outfit offer is drawn; it moves the streak on once the first outfit was bought.
    bool ShouldNewOutfitBeFree();
    /// The answer that the offer drawn last received.
    bool ShouldCachedOutfitBeFree() const;
    void HandleOutfitPurchased();
    void IncrementDealStreak();
    bool CanRefreshCardOffers() const;

    int OutfitDealIndex() const { return _outfitDealIndex; }

private:
    int _outfitDealIndex = 0;
};

} // namespace Corvel
