/*
 * Runs the character shop page: opening it fills the free deals, card offers, chests and currency
 * packs from the powers config, the sink and tap tables and the deals controller, then scrolls to
 * a requested currency. Taps reach the handlers through signals that are bound only while the view
 * is enabled; the handlers check funds or play a video, grant the goods and refresh what changed.
 * OnUpdate highlights items by a due time per section. The active states of the nodes form a bit
 * mask that decides whether the layout is rebuilt.
 */
#include "characters/shop/CharactersShopScreenView.h"

#include "appservices/notifications/LocalNotificationManager.h"
#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/model/CharacterModel.h"
#include "characters/shop/CharacterPowersRVConfig.h"
#include "characters/shop/CharacterPowersRVManager.h"
#include "characters/shop/items/CardFreeDealItem.h"
#include "characters/shop/items/CardOfferShopItem.h"
#include "characters/shop/items/CardShopCurrencyItem.h"
#include "characters/shop/items/ChestShopItem.h"
#include "characters/shop/items/ClassicChestDealItem.h"
#include "characters/shop/items/CoinsFreeDealItem.h"
#include "chests/ChestsController.h"
#include "chests/PowersChestController.h"
#include "core/logging/VandorLogger.h"
#include "core/screen/ScreenLayoutService.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/time/ITimeController.h"
#include "economy/CurrenciesController.h"
#include "economy/EconomyController.h"
#include "economy/header/HeaderView.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/math/Scalar.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "meta/offers/NotEnoughPopUpController.h"
#include "meta/offers/ShopController.h"
#include "powers/core/CharacterPowersConfig.h"
#include "sdk/ads/Placement.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "skins/outfits/CharacterOutfitsController.h"
#include "skins/outfits/popup/OutfitsDealItemview.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/layout/LayoutElementsDisabler.h"
#include "ui/layout/LayoutHelpers.h"
#include "ui/navbar/NavBarController.h"
#include "ui/toasts/ToastController.h"
#include "utils/extensions/ScrollRectExtensions.h"

#include <stdexcept>

namespace Corvel {

namespace {

constexpr std::string_view ClassicChestTapOverride = "chest_classic";
constexpr std::string_view ChestSource = "iap_store";
constexpr Color NavBarGlow = Color::Hex(0x2EC4FF);
constexpr float HeaderShowSeconds = 0.2f;
constexpr float ScrollSeconds = 0.5f;
// Height over width, so this is a tall portrait screen. From this ratio up the header keeps its
// default UV rect.
constexpr float WideRatio = 16.f / 9.f;
constexpr float HeaderSteps = 4.5f;
constexpr float HeaderWidthBase = 3.5f;
// Seconds by which a highlight may run late and still keep its rhythm; from there on its schedule
// starts afresh.
constexpr float LateHighlight = 0.5f;
constexpr float ExplanationShowSeconds = 0.3f;
constexpr float ExplanationHideSeconds = 0.2f;
constexpr float ExplanationStartScale = 0.5f;
constexpr int FullProductList = 5;

/// The page's five sections, top to bottom.
enum Section { Deals = 0, CardOffers = 1, Chests = 2, Gems = 3, Coins = 4 };

ChestType ChestTypeOf(CharacterRarityType rarity) {
    switch (rarity) {
    case CharacterRarityType::Common:
        return ChestType::Common;
    case CharacterRarityType::Rare:
        return ChestType::Rare;
    case CharacterRarityType::Epic:
        return ChestType::Epic;
    case CharacterRarityType::Legendary:
        return ChestType::Legendary;
    case CharacterRarityType::Classic:
        return ChestType::Classic;
    }
    // Reached only by a value outside the cases above, such as a number cast to the enum.
    throw std::out_of_range("chest");
}

DateTime Now() {
    return ServiceController::Get<ITimeController>()->LocalNow();
}

CurrencyAmount Sink(std::string_view id) {
    return ServiceController::Get<EconomyController>()->GetSink(id);
}

CurrencyAmount Tap(std::string_view id) {
    return ServiceController::Get<EconomyController>()->GetTap(id);
}

// An index past the end gives a default-built T, so a config list that is shorter than the shop
// expects yields an empty id instead of a read out of bounds.
template <class T>
T At(const std::vector<T>& values, std::size_t index) {
    return index < values.size() ? values[index] : T{};
}

/// The first of `candidates` that can highlight, scanning round from a random start.
HighlightableShopItem* PickHighlightable(const std::vector<HighlightableShopItem*>& candidates) {
    if (candidates.empty()) {
        return nullptr;
    }
    const auto count = static_cast<int>(candidates.size());
    const int start = Random::Cosmetic().Range(0, count);
    for (int step = 0; step < count; ++step) {
        // The wrap visits each candidate once: with 5 items and a start of 3 the order is 3, 4, 0,
        // 1, 2. Empty entries are skipped, so callers need not filter their handles.
        HighlightableShopItem* item = candidates[(start + step) % count];
        if (item && item->CanHighlight()) {
            return item;
        }
    }
    return nullptr;
}

} // namespace

// The price id follows the number of classic chests bought. With two overrides, counts 0 and 1 use
// them and count 2 onwards uses the config's general sink. An empty id, or no chest controller,
// leads to the fixed fallback, so the result is always an id to look up.
std::string CharactersShopScreenView::GetClassicSkinChestSinkId() {
    const auto chests = ServiceController::TryGet<PowersChestController>();
    std::string id;
    if (chests) {
        const PowersChestConfig& config = chests->ChestConfig();
        const int bought = chests->ClassicChestPurchaseCount();
        const auto& overrides = config.ClassicSkinChestSinkOverrides;
        id = bought >= 0 && bought < static_cast<int>(overrides.size()) ? overrides[bought]
                                                                        : config.ClassicSkinChestSink;
    }
    return id.empty() ? std::string(ClassicChestFallbackSink) : id;
}

Rect CharactersShopScreenView::HeaderUvRect(float heightOverWidth, const Rect& defaultRect) {
    if (heightOverWidth >= WideRatio) {
        return defaultRect;
    }
    // Rounding makes the width move in half units. At a ratio of 4:3 the gap is 0.444, times 4.5
    // gives 2 steps, and the width becomes 2 / 2 + 3.5 = 4.5. Only x and width are replaced; the
    // vertical part stays as in the default rect.
    const float steps = Math::Round((WideRatio - heightOverWidth) * HeaderSteps);
    return {0.f, defaultRect.y, steps / 2.f + HeaderWidthBase, defaultRect.height};
}

// Staggers the sections so that they don't all light up together. Odd sections wait about 2
// seconds and even ones about 1, with a spread of 0.1 per pair: section 3 gets 2.1 or 1.9, section
// 4 gets 1.2 or 0.8, and sections 0 and 1 have no spread.
float CharactersShopScreenView::HighlightDelay(int section, bool negative) {
    const float base = section % 2 == 1 ? 2.f : 1.f;
    const float spread = static_cast<float>(section / 2) * 0.1f;
    return base + (negative ? -spread : spread);
}

void CharactersShopScreenView::OnWake() {
    const Rect uv = _headerImage->UvRect();
    // Has to be read before ApplyHeaderLayout first writes to the image; otherwise an already
    // adapted rect would be kept as the default.
    _defaultHeaderUvRect = uv;
    _dealItems = {_cardFreeDealItem.Get(), _coinsFreeDealItem.Get(), _classicChestDealItem.Get()};
}

// Each subscription made here has its counterpart in OnDisable. A new one needs both, or its
// handler would outlast the enabled state of the view.
void CharactersShopScreenView::OnEnable() {
    _cardFreeDealItem->OnFreeCoinDealPressed.Subscribe(this, &CharactersShopScreenView::HandleFreeCoinsRedeemIntent);
    _cardFreeDealItem->OnFreeCardDealPressed.Subscribe(this, &CharactersShopScreenView::HandleFreeCardsRedeemIntent);
    _coinsFreeDealItem->OnRewardedCoinsClicked.Subscribe(this,
                                                         &CharactersShopScreenView::HandleRewardedCoinsRedeemIntent);
    _cardOffersSection->OnCardOfferClicked.Subscribe(this, &CharactersShopScreenView::HandleCardOfferClicked);
    _cardOffersSection->OnOffersExpired.Subscribe(this, &CharactersShopScreenView::HandleCardOffersExpired);
    _classicChestDealItem->OnClassicChestClicked.Subscribe(this,
                                                           &CharactersShopScreenView::HandleClassicChestPurchaseIntent);
    if (const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>()) {
        ads->SubscribeOnRvLoadingComplete(this, [this](bool isReady) { OnRVReady(isReady); });
    }
    EventBus::CardsGained.Subscribe(this, [this](const auto&, int) { OnAnyCardGained(); });
    _cardOffersRefreshButton->Click.Subscribe(this, &CharactersShopScreenView::OnShuffleCardOffersClicked);
    _moreInfosButton->Click.Subscribe(this, &CharactersShopScreenView::ShowChestSectionExplanation);
    for (const auto* items : {&_gemsItems, &_coinsItems}) {
        for (const Handle<CardShopCurrencyItem>& item : *items) {
            item->OnPurchasePressed.Subscribe(this, &CharactersShopScreenView::HandlePurchaseIntent);
        }
    }
    for (const Handle<ChestShopItem>& slot : _chestSlots) {
        slot->OnChestClicked.Subscribe(this, &CharactersShopScreenView::HandleChestPurchaseIntent);
    }
    if (_screenLayoutService.TryGet()) {
        _screenLayoutService->LayoutChanged.Subscribe(this, &CharactersShopScreenView::ApplyHeaderLayout);
    }
    // A layout change goes unheard while the view is disabled, so the header is fitted once here
    // without waiting for the signal.
    ApplyHeaderLayout();
}

// Unlike OnEnable, this tests the item handles before use, so that an item already gone during
// teardown does not keep the remaining signals from being unbound.
void CharactersShopScreenView::OnDisable() {
    if (_cardFreeDealItem) {
        _cardFreeDealItem->OnFreeCoinDealPressed.UnsubscribeAll(this);
        _cardFreeDealItem->OnFreeCardDealPressed.UnsubscribeAll(this);
    }
    if (_coinsFreeDealItem) {
        _coinsFreeDealItem->OnRewardedCoinsClicked.UnsubscribeAll(this);
    }
    if (_cardOffersSection) {
        _cardOffersSection->OnCardOfferClicked.UnsubscribeAll(this);
        _cardOffersSection->OnOffersExpired.UnsubscribeAll(this);
    }
    if (_classicChestDealItem) {
        _classicChestDealItem->OnClassicChestClicked.UnsubscribeAll(this);
    }
    if (const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>()) {
        ads->UnsubscribeOnRvLoadingComplete(this);
    }
    EventBus::CardsGained.UnsubscribeAll(this);
    if (_cardOffersRefreshButton) {
        _cardOffersRefreshButton->Click.UnsubscribeAll(this);
    }
    if (_moreInfosButton) {
        _moreInfosButton->Click.UnsubscribeAll(this);
    }
    for (const auto* items : {&_gemsItems, &_coinsItems}) {
        for (const Handle<CardShopCurrencyItem>& item : *items) {
            if (item) {
                item->OnPurchasePressed.UnsubscribeAll(this);
            }
        }
    }
    for (const Handle<ChestShopItem>& slot : _chestSlots) {
        if (slot) {
            slot->OnChestClicked.UnsubscribeAll(this);
        }
    }
    if (_screenLayoutService.TryGet()) {
        _screenLayoutService->LayoutChanged.UnsubscribeAll(this);
    }
}

void CharactersShopScreenView::Initialize(const CharactersShopScreenData& data) {
    // Only stored here, so this must run before OnOpen, which scrolls to the target and then
    // resets it to None. One request therefore moves the page for one opening.
    _cachedNextOpenCurrency = data.ScrollTarget;
}

void CharactersShopScreenView::GainFocus() {
    UIScreenViewWith<CharactersShopScreenData>::GainFocus();
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Show(/*showPlus=*/true, /*instantly=*/false, /*fade=*/false, HeaderShowSeconds, /*opaqueBkg=*/false);
    }
}

void CharactersShopScreenView::OnOpen() {
    TrackingHelper::TrackOnShopOpened();
    const CharacterPowersConfig& config = CardsDealsController::PowersConfig();
    if (const auto navBar = ServiceController::TryGet<NavBarController>()) {
        navBar->SetGlowColor(NavBarGlow, /*instant=*/false);
    }
    SetupSectionHeaders();
    _chestsTitle->SetTerm("CharacterPowers/cp_heroes_chest_title");

    const auto characters = ServiceController::Get<CharactersManager>();
    const bool powersShown = characters->CanShowPowers();
    // Goes before the card offers are set up, because SetupCardOffers may hide the first three of
    // these nodes again when there is too little to offer.
    for (const Handle<Node>& excluded : _ftueExcluded) {
        excluded->SetActive(powersShown);
    }
    SetupClassicChest();
    SetupCoinDeal(1, config);
    // Deal 0 holds either cards or coins. With powers shown, SetupCardOffers tries cards first and
    // falls back to coins; without them it is a coin deal at once, and neither card offers nor
    // chests are filled.
    if (powersShown) {
        SetupCardOffers(config, CharactersUtils::GetOfferableCardsCharacters());
        SetupChestItems(config);
    } else {
        SetupCoinDeal(0, config);
    }
    // Chests that cannot open are not sold.
    _chestSection->SetActive(IsChestSectionShown());
    SetupCurrencyItems();
    const auto outfits = ServiceController::TryGet<CharacterOutfitsController>();
    _outfitDealView->SetData(outfits ? outfits->GetOutfitToOffer(/*generateNew=*/false) : std::nullopt);
    // Comes after the setup calls, which switch nodes on and off, so that the mask sees their
    // final states, and before the scroll, whose target position depends on the layout.
    RefreshLayoutIfNeeded();
    if (_cachedNextOpenCurrency != Currency::None) {
        ScrollToCurrency(_cachedNextOpenCurrency);
        _cachedNextOpenCurrency = Currency::None;
    } else {
        _scrollView->SetNormalizedPosition(VerticalAxis, 1.f);
    }
    // Due times left over from an earlier opening would already be past, so each section gets a
    // fresh one.
    SetupInitialHighlightTimes();
}

// The section's own active flag is part of the condition, so OnOpen can use the result to keep the
// section visible or to hide it, but it never turns an inactive section on.
bool CharactersShopScreenView::IsChestSectionShown() const {
    const auto chests = ServiceController::TryGet<ChestsController>();
    return _chestSection->ActiveSelf() && chests && chests->CanOpenChests();
}

void CharactersShopScreenView::OnClosed() {
    UIScreenViewWith<CharactersShopScreenData>::OnClosed();
    StopSectionHeaders();
    StopConfetti();
}

void CharactersShopScreenView::ScrollToCurrency(Currency currency) {
    // Gems lead to the first target; any other currency, not just coins, leads to the second.
    ScrollRectExtensions::FocusOnItem(*_scrollView, *_scrollTargets[currency == Currency::GE ? 0 : 1], ScrollSeconds);
}

// Leaves exactly one of the rewarded coin deal and the classic chest active. The chest wins only
// if the config names it, a locked classic skin is still available and chests can be opened. Its
// price is set even while it is hidden, so it is current as soon as it appears.
void CharactersShopScreenView::SetupClassicChest() {
    const CharacterPowersConfig& config = CardsDealsController::PowersConfig();
    const auto chests = ServiceController::TryGet<ChestsController>();
    const bool classic = config.FreeDealTapOverride == ClassicChestTapOverride &&
                         ServiceController::Get<SkinController>()->IsAnyRandomClassicLockedSkinAvailable() && chests &&
                         chests->CanOpenChests();
    _coinsFreeDealItem->Owner().SetActive(!classic);
    _classicChestDealItem->Owner().SetActive(classic);
    _classicChestDealItem->SetupChestDeal(Sink(GetClassicSkinChestSinkId()));
}

void CharactersShopScreenView::SetupCoinDeal(int index, const CharacterPowersConfig& config) {
    const DateTime redeemDate = _deals->GetRedeemDate(index);
    // Strictly later: at the exact redeem date the deal still counts as waiting and shows its
    // timer.
    const bool redeemable = Now() > redeemDate;
    const int amount = Tap(At<std::string>(config.FreeDealsTaps, index)).Quantity;
    // Both items share the coin deal interface, so one path fills either of them. Index 0 is the
    // item that can also show cards; any other index goes to the rewarded coins item.
    ICoinsFreeDealItem& item = index == 0 ? static_cast<ICoinsFreeDealItem&>(*_cardFreeDealItem)
                                          : static_cast<ICoinsFreeDealItem&>(*_coinsFreeDealItem);
    item.SetupCoinDeal(amount, redeemable);
    if (!redeemable) {
        item.SetupTimer(redeemDate);
    }
    SetupClassicChest();
}

// Fills deal 0 first and the paid card offers second. The two parts are independent: the free deal
// may fall back to coins while stored offers are still shown, and the early return below skips
// only the offers.
void CharactersShopScreenView::SetupCardOffers(const CharacterPowersConfig& config, const CharacterList& candidates) {
    const CharacterCardsOffer& ongoing = _deals->OngoingFreeDeal();
    // A stored free deal survives only if it holds cards and its character is still among the
    // candidates. A character that has since dropped out of the list causes a new deal to be
    // generated instead.
    const bool keeps =
        ongoing.CardsCount > 0 && !ongoing.CharacterId.empty() &&
        std::ranges::any_of(candidates, [&](const auto& each) { return each && each->Id() == ongoing.CharacterId; });
    const std::optional<CharacterCardsOffer> deal = keeps ? ongoing : _deals->GenerateFreeDeal(candidates);
    if (!deal) {
        SetupCoinDeal(0, config);
    } else {
        const DateTime redeemDate = _deals->GetRedeemDate(0);
        const bool redeemable = Now() > redeemDate;
        _cardFreeDealItem->SetupCardsDeal(*deal, redeemable);
        if (!redeemable) {
            _cardFreeDealItem->SetupTimer(redeemDate);
        }
        // The coin branch gets this call through SetupCoinDeal; the card branch has to make it
        // itself, so that the choice between coin deal and classic chest is renewed either way.
        SetupClassicChest();
    }

    // Called before the stored offers are read, so that the list taken below reflects the outcome
    // of the time check.
    _deals->CheckOffersRefreshTime();
    std::vector<CharacterCardsOffer> offers = _deals->OngoingCardOffers().value_or(std::vector<CharacterCardsOffer>());
    if (offers.empty()) {
        // With nothing stored and fewer than two candidates there is no selection to show, so up
        // to three of the excluded nodes and the refresh button are hidden. The min keeps the loop
        // within the array should it hold fewer than three.
        if (candidates.size() < 2) {
            for (std::size_t index = 0; index < std::min<std::size_t>(3, _ftueExcluded.size()); ++index) {
                _ftueExcluded[index]->SetActive(false);
            }
            _cardOffersRefreshButton->Owner().SetActive(false);
            return;
        }
        offers = _deals->GenerateCardOffers(candidates);
    }
    // Stored offers may stem from a time when only two characters qualified. Two offers with five
    // candidates get an addition here; two offers with two candidates stay as they are.
    if (offers.size() == 2 && candidates.size() > 2) {
        offers = _deals->GenerateAdditionalOffer(candidates);
    }
    _cardOffersSection->Setup(offers);
    UpdateCardsOffersRefreshButtonStatus();
}

// The slot number is at once the index into ChestBuySinks and the rarity passed for the card
// count, so slot 2 shows the price and the minimum of rarity 2. HandleChestPurchaseIntent relies
// on the same order when it charges.
void CharactersShopScreenView::SetupChestItems(const CharacterPowersConfig& config) {
    const auto chests = ServiceController::Get<PowersChestController>();
    for (int index = 0; index < SlotsCount; ++index) {
        const CurrencyAmount price = Sink(At<std::string>(config.ChestBuySinks, index));
        _chestSlots[index]->Setup(price.Quantity, chests->GetMinimalCardCountForRarity(index), index == 3);
    }
}

void CharactersShopScreenView::SetupCurrencyItems() {
    SetupCurrencyItems(Currency::GE, _gemsItems);
    SetupCurrencyItems(Currency::CO, _coinsItems);
}

void CharactersShopScreenView::SetupCurrencyItems(Currency currency,
                                                  const std::array<Handle<CardShopCurrencyItem>, SlotsCount>& items) {
    const int count = ShopController::KnownProductsTapCount(currency);
    // Only logged: the loop below still runs and shows whatever products are known.
    if (count <= SlotsCount) {
        VandorLogger::LogWarning(
            currency == Currency::GE
                ? "Incomplete QN cohort (CP enabled but no CP shop setup) - fallback gem products"
                : "Incomplete QN cohort (CP enabled but no CP shop setup) - fallback coin products");
    }
    for (const Handle<CardShopCurrencyItem>& item : items) {
        // With fewer than five known products the items switch to their fallback index. With 4
        // products, for example, an item whose fallback index is 3 is shown and one whose index is
        // 4 is hidden, because valid indices end at count - 1.
        const int index = count < FullProductList ? item->FallbackItemIndex() : item->ItemIndex();
        if (index >= count) {
            item->Owner().SetActive(false);
            continue;
        }
        // Needed because an earlier setup with fewer products may have hidden this item.
        item->Owner().SetActive(true);
        const std::string product = ShopController::GetProductId(currency, index);
        const int reward = Tap(ShopController::GetProductTapId(currency, index)).Quantity;
        // The last argument is true for coin packs, which are paid for in gems, as
        // HandlePurchaseIntent does through GetGemsCost.
        item->Setup(product, reward, ShopController::GetLocalizedProductPrice(product, currency == Currency::CO));
    }
}

void CharactersShopScreenView::ApplyHeaderLayout() {
    const auto width = static_cast<float>(Screen::Width());
    // A width of zero would mean a division by zero; WideRatio stands in for it and makes
    // HeaderUvRect return the default rect.
    const float ratio = width > 0.f ? static_cast<float>(Screen::Height()) / width : WideRatio;
    _headerImage->SetUvRect(HeaderUvRect(ratio, _defaultHeaderUvRect));
}

// Packs the active state of each node that affects the layout into one number, in a fixed order.
// The nodes together, card items included, have to fit into 64 bits, since a larger shift is
// undefined.
std::int64_t CharactersShopScreenView::GetLayoutStateMask() const {
    std::int64_t mask = 0;
    int bit = 0;
    const auto add = [&](const Handle<Node>& node) {
        if (node && node->ActiveSelf()) {
            mask |= std::int64_t{1} << bit;
        }
        // Moves on for inactive and empty nodes too, so that a node's bit doesn't depend on its
        // neighbours. Active, inactive, active gives 1 + 4 = 5; without the gap it would look like
        // two active nodes in a row.
        ++bit;
    };
    for (const Handle<Node>& excluded : _ftueExcluded) {
        add(excluded);
    }
    add(Handle<Node>(&_coinsFreeDealItem->Owner()));
    add(Handle<Node>(&_classicChestDealItem->Owner()));
    add(Handle<Node>(&_cardOffersRefreshButton->Owner()));
    add(Handle<Node>(&_outfitDealView->Owner()));
    for (const Handle<CardOfferShopItem>& card : _cardOffersSection->OfferItems()) {
        add(Handle<Node>(&card->Owner()));
    }
    return mask;
}

// Rebuilds the layout only when a node was switched on or off since the last call. A change of
// text or size alone leaves the mask equal and triggers nothing.
void CharactersShopScreenView::RefreshLayoutIfNeeded() {
    const std::int64_t mask = GetLayoutStateMask();
    if (mask != _cachedLayoutStateMask) {
        _cachedLayoutStateMask = mask;
        _layoutElementsDisabler->RefreshLayout();
    }
}

void CharactersShopScreenView::SetupInitialHighlightTimes() {
    for (int section = 0; section < HighlightSectionsCount; ++section) {
        SetupHighlightDelay(section);
    }
}

void CharactersShopScreenView::SetupHighlightDelay(int section) {
    const bool negative = Random::Cosmetic().Range(0, 2) == 1;
    _nextHighlightTime[section] = Time::SinceStartup() + HighlightDelay(section, negative);
}

void CharactersShopScreenView::OnUpdate() {
    if (!IsOpen()) {
        return;
    }
    // The panel must be at least half faded in before a press closes it, so the tap that opened it
    // does not dismiss it at once. A press early in the fade-out merely starts the hiding again
    // from the current values.
    if (_moreInfos && _moreInfos->Alpha() >= 0.5f && Input::WasPointerPressed()) {
        HideChestSectionExplanation();
    }
    const double now = Time::SinceStartup();
    for (int section = 0; section < HighlightSectionsCount; ++section) {
        // TriggerHighlight always moves the due time into the future, so a section fires at most
        // once per frame, even after a long pause.
        if (now >= _nextHighlightTime[section]) {
            TriggerHighlight(section);
        }
    }
}

void CharactersShopScreenView::TriggerHighlight(int section) {
    if (section < 0 || section >= HighlightSectionsCount) {
        return;
    }
    const double now = Time::SinceStartup();
    // Stepping on from the due time, not from now, keeps small frame delays from adding up. Due at
    // 10.0 and run at 10.02 with a step of 3.0, the next time is 13.0; card offers take the step
    // twice and come to 16.0.
    if (now - _nextHighlightTime[section] < LateHighlight) {
        const double step = Random::Cosmetic().Range(2.9f, 3.1f);
        _nextHighlightTime[section] += section == CardOffers ? step * 2.0 : step;
    } else {
        // After a pause, or while the screen was closed.
        SetupHighlightDelay(section);
    }
    // Checked after the due time has moved, so a section out of view waits for its next turn
    // instead of being tried again each frame. An empty value, meaning that the visibility is not
    // known, counts as out of view.
    const auto visible = _sectionTogglers[section]->Visible();
    if (!visible || !*visible) {
        return;
    }
    if (HighlightableShopItem* item = GetItemToHighlight(section)) {
        item->Highlight();
    }
}

HighlightableShopItem* CharactersShopScreenView::GetItemToHighlight(int section) {
    std::vector<HighlightableShopItem*> candidates;
    switch (section) {
    case Deals:
        // Holds the hidden deal items as well, since the list was fixed in OnWake; CanHighlight
        // decides which of them qualify.
        candidates = _dealItems;
        break;
    case CardOffers:
        for (const Handle<CardOfferShopItem>& card : _cardOffersSection->OfferItems()) {
            candidates.push_back(card.Get());
        }
        break;
    case Chests:
        // Without powers OnOpen doesn't fill the chest slots, so the list stays empty and
        // PickHighlightable returns null.
        if (ServiceController::Get<CharactersManager>()->CanShowPowers()) {
            for (const Handle<ChestShopItem>& slot : _chestSlots) {
                candidates.push_back(slot.Get());
            }
        }
        break;
    case Gems:
        for (const Handle<CardShopCurrencyItem>& item : _gemsItems) {
            candidates.push_back(item.Get());
        }
        break;
    case Coins:
        for (const Handle<CardShopCurrencyItem>& item : _coinsItems) {
            candidates.push_back(item.Get());
        }
        break;
    default:
        VandorLogger::LogError("Unsupported section index: " + std::to_string(section));
        return nullptr;
    }
    return PickHighlightable(candidates);
}

void CharactersShopScreenView::HandleFreeCoinsRedeemIntent(int) {
    // May run only after the authorization prompt, when the screen could be gone. It therefore
    // holds a handle and tests it; if the view no longer exists, nothing is granted and the deal
    // is not marked as redeemed.
    const auto redeem = [view = Handle<CharactersShopScreenView>(this)] {
        if (!view) {
            return;
        }
        const CharacterPowersConfig& config = CardsDealsController::PowersConfig();
        const CurrencyAmount tap = Tap(At<std::string>(config.FreeDealsTaps, 0));
        CurrenciesController::AddCurrency(
            tap, Placement::store_free,
            {.HudOptions = CurrencyHudOptions::BurstParticles(view->_cardFreeDealItem->Owner())});
        // Has to precede SetupCoinDeal, which reads the redeem date again to choose between the
        // button and the timer.
        view->_deals->MarkDealRedeemed(0);
        view->SetupCoinDeal(0, config);
    };
    if (const auto notifications = ServiceController::TryGet<LocalNotificationManager>()) {
        notifications->RunAfterAuthorizationPromptIfNeeded(redeem);
    } else {
        redeem();
    }
}

void CharactersShopScreenView::HandleFreeCardsRedeemIntent(const std::string& characterId) {
    const auto redeem = [view = Handle<CharactersShopScreenView>(this), characterId] {
        if (!view) {
            return;
        }
        // Copied, because the deal is still needed for tracking after it has been marked as
        // redeemed. What is granted comes from this stored deal; the id that came with the tap
        // serves only to look up the rarity.
        const CharacterCardsOffer deal = view->_deals->OngoingFreeDeal();
        const auto characters = ServiceController::Get<CharactersManager>();
        characters->AddCharacterCardCount(deal.CharacterId, deal.CardsCount, &view->_cardFreeDealItem->Owner(), 0.f);
        view->_deals->MarkDealRedeemed(0);
        const auto tapped = characters->GetCharacterById(characterId);
        TrackingHelper::TrackCharacterFreeCardsRedeemed(deal.CharacterId, deal.CardsCount,
                                                        tapped ? tapped->Config().Rarity : CharacterRarityType::Common);
        const CharacterPowersConfig& config = CardsDealsController::PowersConfig();
        const CharacterList candidates = CharactersUtils::GetOfferableCardsCharacters();
        // Redeeming may leave no character to offer cards for, in which case deal 0 turns into a
        // coin deal. Otherwise SetupCardOffers refreshes both the free deal and the paid offers.
        if (!candidates.empty()) {
            view->SetupCardOffers(config, candidates);
        } else {
            view->SetupCoinDeal(0, config);
        }
    };
    if (const auto notifications = ServiceController::TryGet<LocalNotificationManager>()) {
        notifications->RunAfterAuthorizationPromptIfNeeded(redeem);
    } else {
        redeem();
    }
}

void CharactersShopScreenView::HandleRewardedCoinsRedeemIntent() {
    RedeemRewardedCoinsAsync().Forget();
}

Task<> CharactersShopScreenView::RedeemRewardedCoinsAsync() {
    bool success = false;
    {
        // The inner braces limit the block to the video: input is free again before the reward is
        // handed out, and also when the video fails and the coroutine returns early.
        const UILease block = AcquireInputBlock();
        success = co_await ServiceController::Get<QuorvinTallixWrapper>()->ShowRvAsync(
            Placement::store_free, &_coinsFreeDealItem->Owner(), LifetimeToken());
    }
    if (!success) {
        co_return;
    }
    const CharacterPowersConfig& config = CardsDealsController::PowersConfig();
    CurrenciesController::AddCurrency(Tap(At<std::string>(config.FreeDealsTaps, 1)), Placement::store_free,
                                      {.HudOptions = CurrencyHudOptions::BurstParticles(_coinsFreeDealItem->Owner())});
    // Marked only after a successful video and before the setup below, which then finds the new
    // redeem date. A failed video leaves the deal open for another try.
    _deals->MarkDealRedeemed(1);
    SetupCoinDeal(1, config);
}

void CharactersShopScreenView::HandleCardOfferClicked(const CharacterCardsOffer& offer) {
    if (!CurrenciesController::CanSpendCurrency(Currency::GE, offer.GemsCost)) {
        return;
    }
    int index = 0;
    if (const auto& ongoing = _deals->OngoingCardOffers()) {
        // The signal carries the offer but not its position, so the position is found through the
        // character id. That index marks the offer, picks the card the reward flies from and
        // updates the section, so the card items must keep the order of the stored offers.
        const auto found = std::ranges::find(*ongoing, offer.CharacterId, &CharacterCardsOffer::CharacterId);
        index = found == ongoing->end() ? 0 : static_cast<int>(found - ongoing->begin());
    }
    CurrenciesController::SpendCurrency(Currency::GE, offer.GemsCost, Placement::shop_buy_cards);
    _deals->MarkOfferRedeemed(index, true);
    const auto& cards = _cardOffersSection->OfferItems();
    // An index beyond the visible cards gives an empty source node instead of a read past the end.
    const Handle<Node> source =
        index < static_cast<int>(cards.size()) ? Handle<Node>(&cards[index]->Owner()) : Handle<Node>();
    ServiceController::Get<CharactersManager>()->AddCharacterCardCount(offer.CharacterId, offer.CardsCount, source,
                                                                       0.f);
    UIFeedback::Play(HapticGroups::None, "Coin_Fly");
    PlayConfetti();
    _cardOffersSection->HandleBoughtOffer(index);
}

void CharactersShopScreenView::HandleCardOffersExpired() {
    // Runs the whole setup, not just a new draw, because the candidates and the free deal may have
    // changed since the page was opened.
    SetupCardOffers(CardsDealsController::PowersConfig(), CharactersUtils::GetOfferableCardsCharacters());
}

// With the video feature enabled the player gets the popup, which is given the missing currency
// and a required quantity; otherwise a toast with the locked sound is all that happens.
void CharactersShopScreenView::ShowNotEnoughOrToast(CurrencyAmount price) {
    if (CharacterPowersRVManager::IsEnabled()) {
        ServiceController::Get<NotEnoughPopUpController>()->Show(
            price.Currency, NotEnoughPopUpController::GetRequiredQuanlity(price.Currency, price.Quantity),
            Placement::classic_chest, {});
        return;
    }
    // Any currency other than gems gets the coin wording.
    const bool isCoins = price.Currency != Currency::GE;
    ServiceController::Get<ToastController>()->ShowLocalizedToast(
        isCoins ? "NotEnoughCoinsToast" : "NotEnoughGemsToast", isCoins ? "Not enough coins" : "Not enough gems");
    UIFeedback::Play(HapticGroups::None, "Tap_Locked");
}

void CharactersShopScreenView::HandleChestPurchaseIntent(CharacterRarityType rarity) {
    const ChestType chest = ChestTypeOf(rarity);
    const CharacterPowersConfig& config = CardsDealsController::PowersConfig();
    // The rarity's number is the index here, as the slot number is in SetupChestItems. The price
    // charged matches the one shown only while the slots keep the order of the enum.
    const CurrencyAmount price = Sink(At<std::string>(config.ChestBuySinks, static_cast<std::size_t>(rarity)));
    if (!CurrenciesController::CanSpendCurrency(price)) {
        ShowNotEnoughOrToast(price);
        return;
    }
    // The remainder keeps the index within the slots for a rarity that has none of its own. The
    // node is only the origin handed to the chest opening.
    const Handle<Node> origin = &_chestSlots[static_cast<std::size_t>(rarity) % SlotsCount]->Owner();
    ServiceController::Get<ChestsController>()->Open(chest, std::string(ChestSource), {}, {}, origin, true);
    CurrenciesController::SpendCurrency(price, Placement::shop_buy_chest);
}

void CharactersShopScreenView::HandleClassicChestPurchaseIntent() {
    // A video deal ends here without touching the purchase count, so chests won by video don't
    // advance the price overrides. WhileAlive ties the callback to this view, which it uses
    // through a raw pointer.
    if (_classicChestDealItem->RvDeal()) {
        ServiceController::Get<QuorvinTallixWrapper>()->ShowRv(WhileAlive(this,
                                                                          [this](bool success) {
                                                                              if (success) {
                                                                                  OpenClassicChest();
                                                                              }
                                                                          }),
                                                               Placement::classic_chest,
                                                               &_classicChestDealItem->Owner());
        return;
    }
    const CurrencyAmount price = Sink(GetClassicSkinChestSinkId());
    // The result of spending is the check itself, so no separate test of the balance is needed.
    if (CurrenciesController::SpendCurrency(price, Placement::classic_chest)) {
        const auto chests = ServiceController::Get<PowersChestController>();
        // Raised before OpenClassicChest, which looks up the next price by this count. After the
        // first purchase the count goes from 0 to 1, and the item shows the second override if
        // there is one.
        chests->SetClassicChestPurchaseCount(chests->ClassicChestPurchaseCount() + 1);
        OpenClassicChest();
    } else {
        ShowNotEnoughOrToast(price);
    }
    // Runs whether or not the purchase went through. If no locked classic skin is left, the coin
    // deal takes the chest's place.
    SetupClassicChest();
}

void CharactersShopScreenView::OpenClassicChest() {
    ServiceController::Get<ChestsController>()->Open(ChestType::Classic, std::string(ChestSource), {}, {},
                                                     &_classicChestDealItem->Owner(), true);
    _classicChestDealItem->SetupChestDeal(Sink(GetClassicSkinChestSinkId()));
}

void CharactersShopScreenView::HandlePurchaseIntent(const std::string& productId, Currency currency,
                                                    Vector3 iconPosition) {
    const auto shop = ServiceController::Get<ShopController>();
    // Coin packs are exchanged for gems on the spot, so the balance is checked here and a shortage
    // is reported in gems, not in coins. Gem packs go on to the store purchase below.
    if (currency == Currency::CO) {
        const int gems = ShopController::GetGemsCost(productId);
        if (CurrenciesController::CanSpendCurrency(Currency::GE, gems)) {
            shop->Convert(productId, iconPosition);
        } else {
            ShowNotEnoughOrToast({Currency::GE, gems});
        }
        return;
    }
    // The result arrives later, so the callback is bound to the life of this view. It only adds
    // the confetti; a failed purchase changes nothing on this page.
    shop->Purchase(productId,
                   {iconPosition, Placement::store_purchase,
                    WhileAlive(this, [this](bool success, const std::string&) { HandlePurchaseComplete(success); })});
}

void CharactersShopScreenView::HandlePurchaseComplete(bool success) {
    if (success) {
        PlayConfetti();
    }
}

void CharactersShopScreenView::OnRVReady(bool) {
    // The flag passed in is not used; the button's state is worked out again from the ads service
    // itself.
    UpdateCardsOffersRefreshButtonStatus();
}

void CharactersShopScreenView::OnAnyCardGained() {
    UpdateCardsOffersRefreshButtonStatus();
}

void CharactersShopScreenView::UpdateCardsOffersRefreshButtonStatus() {
    const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>();
    const auto deals = ServiceController::TryGet<CharacterPowersRVManager>();
    // All conditions are evaluated anew on each call, so any event that may affect one of them can
    // simply call this method. The service tests come first and guard the calls made through the
    // pointers; a missing service just hides the button.
    const bool shown = ads && ads->IsRvAvailable() && CharacterPowersRVManager::IsEnabled() &&
                       CharacterPowersRVManager::Config().RefreshCardOffers && deals && deals->CanRefreshCardOffers();
    _cardOffersRefreshButton->Owner().SetActive(shown);
}

void CharactersShopScreenView::OnShuffleCardOffersClicked() {
    ShuffleCardOffersAsync().Forget();
}

Task<> CharactersShopScreenView::ShuffleCardOffersAsync() {
    bool success = false;
    {
        const UILease block = AcquireInputBlock();
        success = co_await ServiceController::Get<QuorvinTallixWrapper>()->ShowRvAsync(
            Placement::card_offers_refresh, &_cardOffersRefreshButton->Owner(), LifetimeToken());
    }
    // Without a completed video the present offers stay as they are.
    if (success) {
        ReshuffleCardOffers();
    }
}

void CharactersShopScreenView::ReshuffleCardOffers() {
    const auto offers = _deals->GenerateCardOffers(CharactersUtils::GetOfferableCardsCharacters());
    _cardOffersSection->RefreshOffers(offers);
    // The new draw may have removed the reason for the button: with two or three offerable
    // characters it is shown only while an offer is redeemed.
    UpdateCardsOffersRefreshButtonStatus();
}

void CharactersShopScreenView::ShowChestSectionExplanation() {
    // Stays disabled until HideChestSectionExplanation has finished, so the panel can't be opened
    // twice.
    _moreInfosButton->Owner().Get<Button>()->SetInteractable(false);
    // A fade still under way would work against the new one on the same alpha and scale.
    _moreInfosFade.Kill();
    Node& group = _moreInfos->Owner();
    // The start values are set before the node becomes active, so the panel doesn't appear at its
    // old size or opacity first.
    _moreInfos->SetAlpha(0.f);
    group.SetLocalScale({ExplanationStartScale, ExplanationStartScale, 1.f});
    group.SetActive(true);
    _moreInfosFade = Tween::Sequence()
                         .Append(Tween::Fade(*_moreInfos, 1.f, ExplanationShowSeconds).Ease(Ease::OutCubic))
                         .Join(Tween::Scale(group, 1.f, ExplanationShowSeconds).Ease(Ease::OutCubic))
                         .OnComplete(this, [this] { _moreInfosFade = {}; });
}

void CharactersShopScreenView::HideChestSectionExplanation() {
    // An opening may be cut short here. The new tween has no start values of its own and so
    // continues from the alpha and scale reached so far.
    _moreInfosFade.Kill();
    Node& group = _moreInfos->Owner();
    _moreInfosFade = Tween::Sequence()
                         .Append(Tween::Fade(*_moreInfos, 0.f, ExplanationHideSeconds).Ease(Ease::OutCubic))
                         .Join(Tween::Scale(group, ExplanationStartScale, ExplanationHideSeconds).Ease(Ease::OutCubic))
                         .OnComplete(this, [this] {
                             // Done only once the panel has faded out. Deactivating the node any
                             // earlier would cut the animation off, and enabling the button
                             // earlier would allow an opening in the middle of it.
                             _moreInfosButton->Owner().Get<Button>()->SetInteractable(true);
                             _moreInfos->SetAlpha(0.f);
                             _moreInfos->Owner().SetActive(false);
                             _moreInfosFade = {};
                         });
}

} // namespace Corvel
