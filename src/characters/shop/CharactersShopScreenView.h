#pragma once

#include "characters/config/CharactersConfiguration.h"
#include "characters/shop/CardsDealsController.h"
#include "core/services/CachedService.h"
#include "economy/Currency.h"
#include "economy/CurrencyAmount.h"
#include "engine/math/Rect.h"
#include "engine/tween/Tween.h"
#include "ui/framework/UIScreenView.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {

namespace Kit {
struct Caption;
}

class CanvasGroup;
class CardFreeDealItem;
class CardOffersShopSection;
class CardShopCurrencyItem;
class CharacterHeaderBackground;
class ChestShopItem;
class ClassicChestDealItem;
class CoinsFreeDealItem;
class DisableOutsideViewport;
class HighlightableShopItem;
class Label;
class LayoutElementsDisabler;
class OutfitsDealItemview;
class ParticleImage;
class RawImage;
class RectTransform;
class ScreenLayoutService;
class ScrollView;
class UIButtonView;
struct CharacterPowersConfig;

struct CharactersShopScreenData : ScreenData {
    /// The section to scroll to when the screen opens; none keeps the page at the top.
    Currency ScrollTarget = Currency::None;
};

/// The characters shop: one scrolling page of free deals, the day's card offers, card chests, gem packs and coin
/// packs. Each opening rebuilds it from the controllers; taps go to the economy, the chests and the characters, and
/// while it is open one item of each visible section is highlighted every few seconds.
class CharactersShopScreenView final : public UIScreenViewWith<CharactersShopScreenData> {
public:
    static constexpr int SlotsCount = 4;
    static constexpr int HighlightSectionsCount = 5;
    static constexpr std::string_view ClassicChestFallbackSink = "co_67";
    /// Room above the page for the currency header.
    static constexpr float PageTopInset = 240.f;
    /// What a section's title leaves at each end of its band, for the button there.
    static constexpr float SectionTitleRoom = 130.f;

    static Ref<CharactersShopScreenView> Build(Node& parent);

    /// The classic chest's price, which moves along the overrides with each one bought.
    static std::string GetClassicSkinChestSinkId();
    /// The header's texture rectangle for a screen of this shape.
    static Rect HeaderUvRect(float heightOverWidth, const Rect& defaultRect);
    /// In seconds from now, for a section's first highlight: the sign is the caller's draw.
    static float HighlightDelay(int section, bool negative);

    void ScrollToCurrency(Currency currency);
    void TriggerHighlight(int section);
    HighlightableShopItem* GetItemToHighlight(int section);

    const Handle<CardFreeDealItem>& LeftFreeDeal() const { return _cardFreeDealItem; }
    const Handle<CardOffersShopSection>& CardOffersSection() const { return _cardOffersSection; }
    const Handle<OutfitsDealItemview>& OutfitDeal() const { return _outfitDealView; }

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void GainFocus() override;
    void OnOpen() override;
    void OnClosed() override;
    void Initialize(const CharactersShopScreenData& data) override;

    void SetupClassicChest();
    void SetupCoinDeal(int index, const CharacterPowersConfig& config);
    void SetupCardOffers(const CharacterPowersConfig& config, const CharacterList& candidates);
    void SetupChestItems(const CharacterPowersConfig& config);
    void SetupCurrencyItems();
    void SetupCurrencyItems(Currency currency, const std::array<Handle<CardShopCurrencyItem>, SlotsCount>& items);
    void ApplyHeaderLayout();
    void RefreshLayoutIfNeeded();
    std::int64_t GetLayoutStateMask() const;
    void SetupInitialHighlightTimes();
    void SetupHighlightDelay(int section);
    bool IsChestSectionShown() const;

    void HandleFreeCoinsRedeemIntent(int amount);
    void HandleFreeCardsRedeemIntent(const std::string& characterId);
    void HandleRewardedCoinsRedeemIntent();
    Task<> RedeemRewardedCoinsAsync();
    void HandleCardOfferClicked(const CharacterCardsOffer& offer);
    void HandleCardOffersExpired();
    void HandleClassicChestPurchaseIntent();
    void OpenClassicChest();
    void HandleChestPurchaseIntent(CharacterRarityType rarity);
    void HandlePurchaseIntent(const std::string& productId, Currency currency, Vector3 iconPosition);
    void HandlePurchaseComplete(bool success);
    void OnRVReady(bool isReady);
    void OnAnyCardGained();
    void OnShuffleCardOffersClicked();
    Task<> ShuffleCardOffersAsync();
    void ReshuffleCardOffers();
    void UpdateCardsOffersRefreshButtonStatus();
    void ShowChestSectionExplanation();
    void HideChestSectionExplanation();
    void BuildConfetti(Node& parent);
    /// A section's band, as wide as the page; the title goes on the node that it answers.
    Node& BuildSectionHeader(int section, Node& parent, Vector2 size);
    /// Centred in the band, short of its ends; `rightRoom` clears a wider control at the right.
    static Handle<Label> SectionTitle(Node& header, const Kit::Caption& caption, float rightRoom = SectionTitleRoom);
    void SetupSectionHeaders();
    void StopSectionHeaders();
    void PlayConfetti() const;
    void StopConfetti() const;
    void ShowNotEnoughOrToast(CurrencyAmount price);

    CachedService<CardsDealsController> _deals;
    CachedService<ScreenLayoutService> _screenLayoutService;
    Currency _cachedNextOpenCurrency = Currency::None;
    std::int64_t _cachedLayoutStateMask = std::numeric_limits<std::int64_t>::min();
    Rect _defaultHeaderUvRect;
    std::array<double, HighlightSectionsCount> _nextHighlightTime{};
    std::vector<HighlightableShopItem*> _dealItems;
    Tween _moreInfosFade;

    Handle<ScrollView> _scrollView;
    Handle<ParticleImage> _confetti;
    Handle<RawImage> _headerImage;
    std::array<Handle<DisableOutsideViewport>, HighlightSectionsCount> _sectionTogglers;
    Handle<LayoutElementsDisabler> _layoutElementsDisabler;
    Handle<CardFreeDealItem> _cardFreeDealItem;
    Handle<CoinsFreeDealItem> _coinsFreeDealItem;
    Handle<ClassicChestDealItem> _classicChestDealItem;
    Handle<OutfitsDealItemview> _outfitDealView;
    Handle<CardOffersShopSection> _cardOffersSection;
    Handle<UIButtonView> _cardOffersRefreshButton;
    Handle<CanvasGroup> _moreInfos;
    Handle<UIButtonView> _moreInfosButton;
    Handle<Label> _chestsTitle;
    std::array<Handle<ChestShopItem>, SlotsCount> _chestSlots;
    std::array<Handle<CardShopCurrencyItem>, SlotsCount> _gemsItems;
    std::array<Handle<CardShopCurrencyItem>, SlotsCount> _coinsItems;
    std::array<Handle<RectTransform>, 2> _scrollTargets;
    std::array<Handle<CharacterHeaderBackground>, HighlightSectionsCount> _sectionHeaders;
    std::vector<Handle<Node>> _ftueExcluded;
    Handle<Node> _chestSection;
};

} // namespace Corvel
