#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/tween/Tween.h"
#include "skins/outfits/CharacterOutfitsController.h"

#include <optional>

namespace Corvel {

class GradientEffect;
class Image;
class Label;
class RectTransform;
class TimerView;
class UIButtonView;

/// The week's outfit offer among the characters shop's deals. Without an offer it hides, and its section shrinks.
class OutfitsDealItemview final : public AsyncBehaviour {
public:
    static constexpr float BasicTimerPosition = 18.f;
    static constexpr float NoBadgeTimerPosition = 48.f;
    static constexpr float ContainerHeightWithOffer = 1050.f;
    static constexpr float ContainerHeightWithoutOffer = 590.f;

    /// `container` is the section that holds it.
    static Ref<OutfitsDealItemview> Build(Node& parent, Handle<RectTransform> container);

    const std::optional<CharacterOutfitsController::OutfitOfferData>& Offer() const { return _offer; }

    /// Its fill is not awaited.
    void SetData(std::optional<CharacterOutfitsController::OutfitOfferData> offer);
    void OnClick();
    void OnBuyRequested(const CharacterOutfitsController::SkinOutfitsPair& pair);
    void ToggleBadgeVisibility(bool visible);
    void Highlight();

private:
    void OnWake() override;
    void OnDispose() override;
    void SetContainerHeight(float height) const;

    std::optional<CharacterOutfitsController::OutfitOfferData> _offer;
    Tween _hoverAnim;
    Tween _breathAnim;

    Handle<UIButtonView> _button;
    Handle<Node> _item;
    Handle<Image> _outfitImage;
    Handle<Label> _outfitNameText;
    Handle<Label> _skinNameText;
    Handle<Label> _priceText;
    Handle<Image> _priceIcon;
    Handle<Node> _originalPrice;
    Handle<Label> _originalPriceText;
    Handle<Image> _backgroundPattern;
    Handle<GradientEffect> _backgroundGradient;
    Handle<TimerView> _timerView;
    Handle<RectTransform> _timerRect;
    /// Where the timer's positions are counted from.
    float _timerOrigin = 0.f;
    Handle<Label> _discountText;
    Handle<RectTransform> _container;
    Handle<Node> _badge;
};

} // namespace Corvel
