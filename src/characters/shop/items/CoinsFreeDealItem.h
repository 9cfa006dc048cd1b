/*
 * Declares the coin slot, which the shop can drive through ICoinsFreeDealItem and highlight
 * through HighlightableShopItem. Both its click and its highlight depend on the state that
 * SetupCoinDeal last stored.
 */
#pragma once

#include "characters/shop/items/HighlightableShopItem.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

class GradientEffect;
class Label;
class TimerView;
class UIButtonView;

/// The centre deal: coins for a rewarded video, once per cooldown.
class CoinsFreeDealItem final : public Component, public HighlightableShopItem, public ICoinsFreeDealItem {
public:
    static Ref<CoinsFreeDealItem> Build(Node& parent);

    // Raised for a click while the slot is redeemable; a click on a locked slot raises nothing.
    Event<> OnRewardedCoinsClicked;

    void SetupCoinDeal(int coinAmount, bool redeemable) override;
    void SetupTimer(DateTime nextRefresh) override;
    // A locked slot declines the highlight.
    bool CanHighlight() const override { return _redeemable; }
    void Highlight() override;

    bool IsRedeemable() const { return _redeemable; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnClick();

    Handle<Label> _amountLabel;
    Handle<GradientEffect> _amountGradient;
    Handle<TimerView> _timer;
    Handle<Node> _redeemableUi;
    Handle<Node> _lockedUi;
    Handle<UIButtonView> _button;
    Handle<Node> _flare;
    // False until the first SetupCoinDeal, so a click before that counts as locked.
    bool _redeemable = false;
};

} // namespace Corvel
