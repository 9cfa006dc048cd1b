#pragma once

#include "core/assets/AssetsProvider.h"
#include "core/services/CachedService.h"
#include "economy/CurrencyAmount.h"
#include "engine/math/Color.h"
#include "skins/outfits/CharacterOutfitsController.h"
#include "ui/framework/UIPopupView.h"
#include "ui/framework/UIViewData.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace Corvel {

class Button;
class GradientEffect;
class HeaderView;
class Image;
class Label;
class LinearLayout;
class ShadowsExtendedController;
class SkinView;
class SkinViewConfig;
class SkinViewConfigsProvider;
class TimerView;
class UIButtonView;

struct OutfitsPopupViewData : PopupData {
    using SkinOutfitsPair = CharacterOutfitsController::SkinOutfitsPair;
    using OutfitOfferData = CharacterOutfitsController::OutfitOfferData;

    OutfitsPopupViewData() = default;
    OutfitsPopupViewData(Handle<SkinModel> skin, Handle<SkinOutfitData> outfit,
                         std::function<void(const SkinOutfitsPair&)> buyCallback, std::string purchasePlacement,
                         std::optional<OutfitOfferData> offer, bool automaticallyOpened)
        : Skin(std::move(skin)),
          Outfit(std::move(outfit)),
          BuyCallback(std::move(buyCallback)),
          PurchasePlacement(std::move(purchasePlacement)),
          Offer(std::move(offer)),
          AutomaticallyOpened(automaticallyOpened) {}

    CancellationToken LifetimeToken;
    Handle<SkinModel> Skin;
    Handle<SkinOutfitData> Outfit;
    /// After a purchase, before the popup closes.
    std::function<void(const SkinOutfitsPair&)> BuyCallback;
    /// For analytics: "main_menu_popup", "selection_screen" or "shop_deals".
    std::string PurchasePlacement;
    /// While the outfit shown is the one on offer.
    std::optional<OutfitOfferData> Offer;
    bool AutomaticallyOpened = false;
    /// Handed to the not-enough popup; by default it opens this one again.
    Action PurchaseCompleteCallback;
};

/// One outfit on a turntable, with its name and story, and its price: reduced, with the full one and a countdown,
/// during the weekly offer, or one video when the offer is free. Buying puts it on with a short celebration.
class OutfitsPopupView final : public UIPopupViewWith<OutfitsPopupViewData> {
public:
    static constexpr Color CantAffordColor{1.f, 0.1529412f, 0.1529412f, 1.f};

    static Ref<OutfitsPopupView> Build(Node& parent);

private:
    void OnWake() override;
    void Initialize(const OutfitsPopupViewData& data) override;
    void OnOpen() override;
    void OnOpened() override;
    void OnClose() override;
    void OnDispose() override;

    Task<> InitializeInternal(Handle<SkinOutfitData> outfit, CancellationToken token);
    /// The names, the price and the colours, with the pattern hidden until it loads.
    void ShowOutfit(const SkinOutfitData& outfit);
    /// The character in the outfit on the turntable, once its config has loaded.
    void StageCharacter();
    void SetRvPrice();
    void SetCurrencyPrice(const SkinOutfitData& outfit);
    void OnBuyClick();
    void OnRvCompleted(bool success);
    void OnNoThanksClicked();
    Task<> EarnPurchasedOutfit(CancellationToken token);
    /// The buttons give way to a checkmark and the character turns to the front.
    void PlayPurchased();
    /// Unlocks the outfit, puts it on and selects its character.
    static void GiveOutfit(const Handle<SkinModel>& skin, const Handle<SkinOutfitData>& outfit, bool wasOffered);
    void UpdateButtons() const;
    void UpdateShadowPlane() const;
    void PrepareSkinShadow() const;
    void ApplyExtendedShadows() const;
    bool IsExtendedShadowsEnabled() const;
    void PlayStageTween(Node& node, Vector3 scale) const;

    CachedService<SkinViewConfigsProvider> _skinViewConfigsProvider;
    CachedService<ShadowsExtendedController> _shadowsExtended;
    CachedService<HeaderView> _header;
    Handle<SkinView> _skinView;
    AssetLease<SkinViewConfig> _skinLease;
    CurrencyAmount _currentPrice;
    Color _patternColor;
    bool _lastHeaderState = false;

    Handle<Image> _backgroundPattern;
    Handle<GradientEffect> _backgroundGradient;
    /// The jewel in the divider's middle, in the glow's line colour, and the line in the glow's colour that fades out
    /// from it to either side.
    Handle<Image> _dividerImage;
    std::array<Handle<Image>, 2> _dividerLines;
    Handle<Image> _dividerGlowImage;
    Handle<Node> _characterHolder;
    Handle<Node> _skinContainer;
    Handle<Image> _skinShadow;
    Handle<Label> _titleText;
    Handle<Label> _skinNameText;
    Handle<Label> _descriptionText;
    Handle<Label> _priceText;
    Handle<UIButtonView> _noThanksView;
    Handle<UIButtonView> _buyButtonView;
    Handle<Button> _buyButton;
    Handle<Button> _closeButton;
    Handle<UIButtonView> _closeButtonView;
    Handle<Image> _currencyIcon;
    Handle<Image> _rvIcon;
    Handle<TimerView> _timerView;
    Handle<Node> _timerRoot;
    Handle<Node> _discountContainer;
    Handle<Label> _discountText;
    Handle<Node> _discountTagContainer;
    Handle<Label> _discountTagText;
    Handle<Node> _raysParticle;
    Handle<Node> _checkmark;
    Handle<Node> _characterRotator;
    Handle<Node> _realSkinShadowReferencePlane;
    Handle<LinearLayout> _buyLabelGroup;
};

} // namespace Corvel
