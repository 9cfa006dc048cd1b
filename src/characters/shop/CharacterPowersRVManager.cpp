/*
 * Keeps one stored index of outfit offers and derives from it which offer a video may pay. The
 * index stays at 0, where offers are free, until the first purchase; later draws move it up. A
 * separate check tells whether reshuffling the card offers could change anything.
 */
#include "characters/shop/CharacterPowersRVManager.h"

#include "characters/CharactersUtils.h"
#include "characters/shop/CardsDealsController.h"
#include "characters/shop/CharacterPowersRVConfig.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "features/FeatureManager.h"

namespace Corvel {

namespace {

constexpr int RefreshableOffers = 3;

} // namespace

const CharacterPowersRVConfig& CharacterPowersRVManager::Config() {
    return FeatureManager::Configuration().CharacterPowersRV.Config();
}

bool CharacterPowersRVManager::IsEnabled() {
    return FeatureManager::Configuration().CharacterPowersRV.IsEnabled();
}

void CharacterPowersRVManager::OnServiceInitialize() {
    // With the switch off at start the streak counts from nothing for this run.
    _outfitDealIndex = Config().IsEnabled ? VandorStorage::GetInt(OutfitDealStreakKey) : 0;
}

bool CharacterPowersRVManager::ShouldNewOutfitBeFree() {
    const int frequency = Config().OutfitDealFreq;
    if (frequency < 1) {
        return false;
    }
    // Judged before the index moves. With a frequency of 4, draws at 0, 4 and 8 are free, while
    // those at 1, 2 and 3 are not.
    const bool isFree = _outfitDealIndex % frequency == 0;
    if (_outfitDealIndex > 0) {
        IncrementDealStreak();
    }
    return isFree;
}

bool CharacterPowersRVManager::ShouldCachedOutfitBeFree() const {
    const int frequency = Config().OutfitDealFreq;
    if (frequency < 1) {
        return false;
    }
    // The draw has already raised the index, hence the minus one: a free draw at 4 leaves 5, and
    // (5 - 1) % 4 is 0.
    return _outfitDealIndex == 0 || (_outfitDealIndex - 1) % frequency == 0;
}

void CharacterPowersRVManager::HandleOutfitPurchased() {
    if (_outfitDealIndex == 0) {
        IncrementDealStreak();
    }
}

void CharacterPowersRVManager::IncrementDealStreak() {
    ++_outfitDealIndex;
    VandorStorage::SetInt(OutfitDealStreakKey, _outfitDealIndex);
}

bool CharacterPowersRVManager::CanRefreshCardOffers() const {
    const auto offerable = static_cast<int>(CharactersUtils::GetOfferableCardsCharacters().size());
    if (offerable < 2) {
        return false;
    }
    // Above three candidates a new draw can bring other characters; with two or three, only a
    // redeemed offer justifies one.
    if (offerable > RefreshableOffers) {
        return true;
    }
    const auto deals = ServiceController::TryGet<CardsDealsController>();
    for (int index = 0; deals && index < RefreshableOffers; ++index) {
        if (deals->IsOfferRedeemed(index)) {
            return true;
        }
    }
    return false;
}

} // namespace Corvel
