#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "economy/CurrencyAmount.h"
#include "engine/data/DateTime.h"
#include "meta/events/EventsController.h"
#include "meta/home/events/HomeEventButtonBinding.h"

#include <optional>
#include <vector>

namespace Corvel {

class SkinModel;
class SkinOutfitData;
struct CharacterOutfitsConfig;

/// Chooses, prices and keeps the weekly outfit offer: one locked outfit of one of the player's characters, cheaper
/// for a week, or now and then for a video. It owns the offer's home button and opens the outfit popup once by itself
/// for each new week.
class CharacterOutfitsController final : public AsyncBehaviour,
                                         public IService,
                                         public IEventController,
                                         public IHomeEventButtonOwner {
public:
    /// A skin and one of its outfits.
    struct SkinOutfitsPair {
        Handle<SkinModel> Skin;
        Handle<SkinOutfitData> Outfit;

        bool operator==(const SkinOutfitsPair&) const = default;
    };

    struct OutfitOfferData {
        Handle<SkinModel> Skin;
        Handle<SkinOutfitData> Outfit;
        /// The reduced price, or one video when the offer is free.
        CurrencyAmount Price;
        CurrencyAmount OriginalPrice;
        int DiscountPercentage = 0;
        DateTime EndDate;
        /// The player has opened this week's popup by hand.
        bool PopupSeen = false;

        bool IsFree() const { return Price.Currency == Currency::RV; }
    };

    static const CharacterOutfitsConfig& Config();
    static bool IsFeatureEnabled();

    void OnServiceInitialize() override;

    EventId GetEventId() const override { return EventId::CharacterOutfits; }
    bool TryStartEvent() override;
    void OnEventStarted(int eventInstanceId) override;
    void OnEventExpired(int eventInstanceId) override;

    /// Nothing while no offer runs. `generateNew` draws a fresh one.
    std::optional<OutfitOfferData> GetOutfitToOffer(bool generateNew);
    /// Shows or hides the home button, and opens the popup of a new week when `canShow`.
    bool CheckAndShow(bool canShow);
    bool ShouldShowOutfitNotification();
    bool IsCurrentOfferSeen() const;

    static CurrencyAmount GetPrice(const SkinOutfitData& outfit);
    static CurrencyAmount GetDiscountedPrice(const SkinOutfitData& outfit);
    /// In single precision, halves to the even neighbour.
    static int DiscountedQuantity(int fullQuantity, float reduction);
    static int GetDiscountedPercentage(const SkinOutfitData& outfit);

    /// The offered outfit was bought.
    void OnBuy(const SkinOutfitsPair& pair);

    void ShowHomeButton();
    void HideHomeButton();
    void RefreshHomeButton();
    void BindHomeButton(const Handle<EventButtonView>& button) override;
    void UnbindHomeButton(const Handle<EventButtonView>& button) override;

    /// Opens the popup of the offer; its end is not awaited.
    void Show(bool isAutomatic);

private:
    void OnDispose() override;
    Task<> ShowAsync(bool isAutomatic);
    void OnButtonPressed() { Show(/*isAutomatic=*/false); }
    void RebuildPool();
    OutfitOfferData BuildOffer(const SkinOutfitsPair& pair, bool isFree, bool popupSeen) const;
    /// A new offer, of another outfit than the last one when the pool has a choice, with the home button shown.
    void OfferAnother(const std::string& lastOffered);
    /// The last offer once more, or the pool's first outfit when that one has left the pool.
    void OfferAgain(const std::string& lastOffered);
    bool IsOfferEnded() const;

    Ref<HomeEventButtonBinding> _homeButton = MakeRef<HomeEventButtonBinding>();
    bool _showHomeButton = false;
    std::vector<SkinOutfitsPair> _outfitsPool;
    std::optional<OutfitOfferData> _cachedOffer;
    bool _openRequested = false;
};

} // namespace Corvel
