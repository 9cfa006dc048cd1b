#pragma once

#include "characters/shop/CardsDealsController.h"
#include "characters/shop/items/HighlightableShopItem.h"
#include "core/async/AsyncBehaviour.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Corvel {

class CanvasGroup;
class Image;
class Label;
class LinearLayout;
class RectTransform;
class UIButtonView;

/// One of the day's card offers: a character's cards for gems. It marks itself bought, shows an arrow when the pack
/// would let the character level up, and flips over to a new offer when the offers are reshuffled.
class CardOfferShopItem final : public AsyncBehaviour, public HighlightableShopItem {
public:
    static constexpr float BaseWidth = 315.f;
    static constexpr float BaseHeight = 447.f;

    static Ref<CardOfferShopItem> Build(Node& parent);

    /// The card's width during a flip, as a share: it narrows to an edge at a quarter and at three quarters.
    static float FlipScaleX(float time);

    Event<CharacterCardsOffer> OnOfferClicked;

    const CharacterCardsOffer& CardOffer() const { return _cardOffer; }
    bool IsRedeemable() const { return _redeemable; }

    /// The row that holds the cards, which closes up while one flips away.
    void SetLayoutGroup(Handle<LinearLayout> row) { _layoutGroup = std::move(row); }
    void Setup(const CharacterCardsOffer& offer, bool bought, bool duringFlip);
    void ClearFlipAnimation();
    void ResetArrowState();
    void LaunchUpgradeArrowIdle();
    void FlipToNewOffer(CharacterCardsOffer newOffer, float delay);
    void FlipToZero(float delay);
    void OnClicked();
    bool CanHighlight() const override;
    void Highlight() override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void ShowFace(bool front) const;

    std::vector<Color> _rarityBackgrounds;
    Handle<Image> _rarityBackground;
    Handle<Image> _portrait;
    Handle<RectTransform> _portraitMask;
    Handle<Image> _classBadgeRoot;
    Handle<Image> _classBadgeIcon;
    Handle<Node> _upgradableArrow;
    Handle<Node> _boughtCheck;
    Handle<Node> _enabledGroup;
    std::vector<Handle<Node>> _disabledGroups;
    Handle<Label> _cardsAmountLabel;
    Handle<Label> _offerPriceLabel;
    Handle<RectTransform> _transform;
    Handle<Node> _backGroup;
    Handle<Node> _frontGroup;
    Handle<CanvasGroup> _canvasGroup;
    Handle<LinearLayout> _layoutGroup;
    Handle<UIButtonView> _button;

    CharacterCardsOffer _cardOffer;
    bool _redeemable = true;
    Tween _flipAnimation;
    Tween _portraitBreath;
    Tween _portraitHover;
    Tween _upgradeArrowIdle;
};

/// The day's card offers, laid onto their cards, with the countdown to the local midnight at which they expire.
class CardOffersShopSection final : public Component {
public:
    Event<CharacterCardsOffer> OnCardOfferClicked;
    Event<> OnOffersExpired;

    std::vector<Handle<CardOfferShopItem>> _shopItems;
    Handle<class TimerView> _timer;

    const std::vector<Handle<CardOfferShopItem>>& OfferItems() const { return _shopItems; }

    void Setup(const std::vector<CharacterCardsOffer>& offers);
    void RefreshOffers(const std::vector<CharacterCardsOffer>& offers);
    void HandleBoughtOffer(int index);

private:
    void OnEnable() override;
    void OnDisable() override;
    void HandleOfferClicked(CharacterCardsOffer offer) { OnCardOfferClicked.Raise(offer); }
    void HandleOffersExpired() { OnOffersExpired.Raise(); }
};

} // namespace Corvel
