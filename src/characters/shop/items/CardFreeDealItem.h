#pragma once

#include "characters/shop/CardsDealsController.h"
#include "characters/shop/items/HighlightableShopItem.h"
#include "characters/shop/items/ShopItemMotion.h"
#include "core/async/AsyncBehaviour.h"
#include "engine/object/Event.h"

#include <array>
#include <optional>
#include <string>

namespace Corvel {

class Image;
class Label;
class TimerView;
class UIButtonView;

/// The left free deal: one character's cards, or coins when no card deal can be drawn. It only shows the deal and
/// says that it was tapped; the screen pays it out.
class CardFreeDealItem final : public AsyncBehaviour, public HighlightableShopItem, public ICoinsFreeDealItem {
public:
    static Ref<CardFreeDealItem> Build(Node& parent);

    Event<std::string> OnFreeCardDealPressed;
    Event<int> OnFreeCoinDealPressed;

    void SetupCoinDeal(int coinAmount, bool redeemable) override;
    /// The portrait arrives later; an error while it loads leaves the rest of the item as it is.
    void SetupCardsDeal(const CharacterCardsOffer& deal, bool redeemable);
    void SetupTimer(DateTime nextRefresh) override;
    bool CanHighlight() const override { return _redeemable; }
    void Highlight() override;
    void SetupPortraitHighlight() { _portraitHighlight.Kill(); }

    bool IsRedeemable() const { return _redeemable; }
    const std::optional<std::string>& CharacterId() const { return _characterId; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void SetupRoots(bool fallbackDeal, bool redeemable);
    void OnPressIntent();

    std::array<Handle<Node>, 2> _redeemableStates;
    std::array<Handle<Node>, 2> _lockedStates;
    Handle<UIButtonView> _button;
    Handle<TimerView> _cardTimerView;
    Handle<Node> _cardsVersionRoot;
    Handle<Image> _rarityBackground;
    Handle<Image> _classBadgeRoot;
    Handle<Image> _classBadgeIcon;
    Handle<Image> _portrait;
    Handle<Label> _cardAmountLabel;
    Handle<TimerView> _coinsTimerView;
    Handle<Node> _fallbackVersionRoot;
    Handle<Image> _coinsIcon;
    Handle<Label> _coinsAmountLabel;
    Handle<Node> _flare;
    Color _commonCardDealBackground;
    Color _rareCardDealBackground;

    int _coinsCount = 0;
    std::optional<std::string> _characterId;
    bool _redeemable = false;
    PortraitHighlight _portraitHighlight;
};

} // namespace Corvel
