#pragma once

#include "characters/model/CharactersDataModel.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/data/DateTime.h"
#include "engine/data/Fields.h"
#include "engine/object/Object.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class ITimeController;
class ShopNotificationManager;
struct CharacterPowersConfig;

/// One character's cards on offer. The empty one stands for no deal.
struct CharacterCardsOffer {
    std::string CharacterId;
    int CardsCount = 0;
    /// Nothing for the free deal.
    int GemsCost = 0;
    CORVEL_FIELDS(CharacterId, CardsCount, GemsCost)

    bool operator==(const CharacterCardsOffer&) const = default;
};

/// Draws, keeps and answers for the characters shop's card deals: the free deal, which gives one character's cards
/// once per cooldown, and the day's paid offers, which last until the local day changes or a video reshuffles them.
/// It also keeps the cooldown of the shop's two free slots, and lights the shop tab while the left one is ready.
class CardsDealsController final : public Object, public IService, public IDisposable {
public:
    static constexpr int MaxOffersCount = 3;
    static constexpr std::string_view FreeDealKey = "cp_free_deal";
    static constexpr std::string_view OfferTimeKey = "cp_offer_time";
    static constexpr std::string_view CardOffersKey = "cp_card_offers";

    static const CharacterPowersConfig& PowersConfig();

    void OnServiceInitialize() override;
    void Dispose() override;

    /// From when the slot may be redeemed again; the minimum date while it always could.
    DateTime GetRedeemDate(int index) const;
    void MarkDealRedeemed(int index);
    bool IsOfferRedeemed(int index) const;
    void MarkOfferRedeemed(int index, bool redeemed);
    /// Forgets the offers in memory once the local day has changed.
    void CheckOffersRefreshTime();

    const CharacterCardsOffer& OngoingFreeDeal() const { return _ongoingFreeDeal; }
    const std::optional<std::vector<CharacterCardsOffer>>& OngoingCardOffers() const { return _ongoingCardOffers; }

    /// Nothing, and an empty stored deal, when no candidate's rarity is weighted.
    std::optional<CharacterCardsOffer> GenerateFreeDeal(const CharacterList& candidates);
    /// Two or three offers; throws for fewer than two candidates, which the shop never asks for.
    std::vector<CharacterCardsOffer> GenerateCardOffers(const CharacterList& candidates);
    /// Completes a set of two offers with a third, of another character.
    std::vector<CharacterCardsOffer> GenerateAdditionalOffer(const CharacterList& candidates);

private:
    DateTime Now() const;
    CharacterCardsOffer GenerateCardOffer(const CharacterModel& character) const;
    /// An offer for each picked index of the pool, in the picks' order.
    std::vector<CharacterCardsOffer> OffersOf(const CharacterList& pool, const std::vector<int>& picks) const;
    /// Fills `_dirtyHeroes` with the characters of the current offers that were not bought.
    void CollectUnboughtOfferedCharacters();
    /// Three offers from four candidates or more: characters not on unbought current offers first, the rest from
    /// those, shuffled in.
    std::vector<CharacterCardsOffer> GenerateOffersReplacingUnbought(const CharacterList& candidates);
    void UpdateCardOffers(std::vector<CharacterCardsOffer> offers);
    void LoadPreviousDeals();
    void RefreshNotificationBarStatus();
    void StoreFreeDeal() const;

    CachedService<ITimeController> _time;
    CachedService<ShopNotificationManager> _shopNotifications;
    CharacterList _dirtyHeroes;
    int _currentDayIndex = 0;
    CharacterCardsOffer _ongoingFreeDeal;
    std::optional<std::vector<CharacterCardsOffer>> _ongoingCardOffers;
};

} // namespace Corvel
