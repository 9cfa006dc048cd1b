#pragma once

#include "characters/shop/items/HighlightableShopItem.h"
#include "economy/Currency.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

#include <string>

namespace Corvel {

class Label;
class UIButtonView;

/// One pack of gems from the store, or of coins for gems.
class CardShopCurrencyItem final : public Component, public HighlightableShopItem {
public:
    /// `itemIndex` is its product slot with a full list of products, `fallbackItemIndex` with a short one.
    static Ref<CardShopCurrencyItem> Build(Node& parent, Currency currency, int itemIndex, int fallbackItemIndex);

    Event<std::string, Currency, Vector3> OnPurchasePressed;

    int ItemIndex() const { return _itemIndex; }
    int FallbackItemIndex() const { return _fallbackItemIndex; }
    const std::string& ProductId() const { return _productId; }

    /// An empty price shows the loading bar in its place.
    void Setup(std::string productId, int rewardAmount, const std::string& formattedPrice);
    bool CanHighlight() const override { return true; }
    void Highlight() override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnBuyPressed();

    Handle<Label> _reward;
    Handle<Label> _price;
    Handle<Node> _icon;
    Handle<Node> _flare;
    Handle<Node> _priceLoadingBar;
    Handle<UIButtonView> _button;
    Currency _currency = Currency::None;
    int _itemIndex = 0;
    int _fallbackItemIndex = 0;
    std::string _productId;
};

} // namespace Corvel
