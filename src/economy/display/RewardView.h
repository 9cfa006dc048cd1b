#pragma once

#include "core/async/AsyncBehaviour.h"
#include "economy/CurrencyAmount.h"
#include "engine/assets/AssetReference.h"

#include <string_view>

namespace Corvel {

class AsyncImage;
class ChestUIView;
class GradientEffect;
class Image;
class Label;
class Sprite;
class SpecialOfferCheckmarkView;

namespace Kit {
class Plate;
}

struct RewardViewStyle {
    /// A card in the reward's own colour and a shaded text, in place of a pale card.
    bool Reskinned = true;
    /// The currency's icon in place of a pile.
    bool SmallIcon = false;
};

/// The card of one reward: its picture and quantity, and a check mark once it is claimed.
class RewardView final : public AsyncBehaviour {
public:
    static constexpr float Width = 220.f;
    static constexpr float Height = 250.f;
    static constexpr int NoQuantity = -1;

    /// `Width` by `Height` until it is placed.
    static Ref<RewardView> Build(Node& parent);
    static Ref<RewardView> BuildStyled(Node& parent, RewardViewStyle style);

    void SetReward(CurrencyAmount amount, bool blueOutline = false);
    void SetReward(const AssetReference& spriteReference, int quantity);
    CurrencyAmount GetCurrencyAmount() const { return _amount; }

    /// An animated check mark is then the special offer's, in place of the card's own.
    void SetSpecialOfferCheckmark(const Handle<SpecialOfferCheckmarkView>& checkmark);
    void EnableCheckMark(bool animate);
    void DisableCheckMark() const;
    void Shine() const;

private:
    static constexpr float NoAdsRightThresholdX = 500.f;

    void ShowIcon(const Ref<Sprite>& sprite) const;
    void ShowQuantity(std::string_view text) const;
    void ShowRandomSkin() const;
    void ApplyColors() const;
    void HideNoAdsInfo();
    Task<> PlaceNoAdsInfo(CancellationToken token);

    RewardViewStyle _style;
    CurrencyAmount _amount;
    Handle<Kit::Plate> _background;
    Handle<Image> _icon;
    Handle<AsyncImage> _loadedIcon;
    /// In place of the icon, when the reward is a chest.
    Handle<ChestUIView> _chestIcon;
    Handle<Label> _quantity;
    Handle<GradientEffect> _quantityGradient;
    Handle<Node> _checkMark;
    Handle<SpecialOfferCheckmarkView> _specialOfferCheckmarkView;
    Handle<Label> _noAdsInfo;
};

} // namespace Corvel
