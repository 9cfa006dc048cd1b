#pragma once

#include "characters/shop/items/HighlightableShopItem.h"
#include "economy/Currency.h"
#include "economy/CurrencyAmount.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Corvel {

class Image;
class Label;
class UIButtonView;
struct CurrencyHudOptions;

/// The classic skin chest in the centre slot, for coins or gems, or for a video while the price is out of reach and
/// small enough.
class ClassicChestDealItem final : public Component, public HighlightableShopItem {
public:
    static Ref<ClassicChestDealItem> Build(Node& parent);

    /// Whether a video pays for a chest of this price with this balance.
    static bool IsRvDealFor(CurrencyAmount price, std::int64_t balance);

    Event<> OnClassicChestClicked;

    bool RvDeal() const { return _rvDeal; }
    const CurrencyAmount& Sink() const { return _sink; }

    void SetupChestDeal(CurrencyAmount sink);
    void RefreshRvDeal();
    bool CanHighlight() const override { return true; }
    void Highlight() override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnCurrencyChanged(Currency currency, std::int64_t value, std::int64_t delta,
                           const CurrencyHudOptions& options);
    void SetRvDeal(bool active);

    Handle<Label> _amountLabel;
    Handle<Image> _currencyIcon;
    Handle<UIButtonView> _button;
    Handle<Node> _flare;
    Handle<Node> _rvFooter;
    Handle<Node> _priceFooter;
    Handle<Image> _rvIcon;
    CurrencyAmount _sink;
    bool _rvDeal = false;
};

} // namespace Corvel
