#pragma once

#include "core/async/AsyncBehaviour.h"
#include "skins/outfits/CharacterOutfitsController.h"

#include <optional>

namespace Corvel {

class GradientEffect;
class Image;
class Label;
class LinearLayout;
class SkinModel;
class SkinOutfitData;
class UIButtonView;

/// One outfit of a skin in the outfits panel: worn at a tap when owned, offered in the outfit popup when not. The
/// week's offered outfit carries its discount, and a badge until its popup was seen.
class OutfitsCardView final : public AsyncBehaviour {
public:
    static constexpr float Width = 300.f;
    static constexpr float Height = 420.f;

    static Ref<OutfitsCardView> Build(Node& parent);

    const Handle<SkinOutfitData>& OutfitData() const { return _outfitData; }
    bool IsOffer() const { return _isOffer; }
    bool IsSelected() const { return _checkmark && _checkmark->ActiveSelf(); }

    void SetData(Handle<SkinModel> skinModel, Handle<SkinOutfitData> outfitData, Action onSelect, Action onUnlock);
    void SetSelected(bool isSelected);
    void Select();
    /// Silently it only unlocks, without a popup.
    void Unlock(bool silent);
    void OnClick();
    void OnBuyRequested(const CharacterOutfitsController::SkinOutfitsPair& pair);

private:
    void OnWake() override;
    void OnDispose() override;
    void Wear();
    /// Whether the running offer is this card's outfit: its discount, and the badge while its popup is unseen.
    void ShowOffer(const SkinOutfitData& outfit);
    /// The offered card whose price is a rewarded video.
    void ShowFreePrice();
    /// What the outfit costs, on the offer or not; the default look shows no price.
    void ShowPrice(const SkinOutfitData& outfit);

    Handle<SkinModel> _skinModel;
    Handle<SkinOutfitData> _outfitData;
    Action _onSelect;
    Action _onUnlock;
    bool _isOffer = false;
    std::optional<CharacterOutfitsController::OutfitOfferData> _offer;

    Handle<UIButtonView> _button;
    Handle<Image> _iconImage;
    Handle<Node> _prizePanel;
    Handle<Node> _tallBg;
    Handle<Label> _prizeText;
    Handle<Label> _nameText;
    Handle<Node> _selectionGlow;
    Handle<Node> _checkmark;
    Handle<Image> _currencyIcon;
    Handle<GradientEffect> _backgroundGradient;
    Handle<Image> _lowerGradient;
    Handle<Node> _promoContainer;
    Handle<Label> _promoText;
    Handle<Node> _badge;
    Handle<LinearLayout> _priceLabelGroup;
};

} // namespace Corvel
