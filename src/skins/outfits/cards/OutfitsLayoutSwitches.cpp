/*
 * Two components that switch a screen's layout and artwork by whether the outfits feature is
 * enabled. Each remembers the original values before it writes its own. The transformer decides
 * anew at each enable, the sprite replacer once, at start.
 */
#include "skins/outfits/cards/OutfitsLayoutSwitches.h"

#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "skins/outfits/CharacterOutfitsController.h"
#include "ui/kit/parts/Plate.h"

namespace Corvel {

// The originals must be read before OnEnable first writes to the target; read later, they could be
// the outfits layout itself.
void OutfitsRectTransformer::OnWake() {
    if (!Target) {
        Target = &RectTransform::Of(Owner());
    }
    _initialAnchoredPosition = Target->AnchoredPosition();
    _initialSizeDelta = Target->SizeDelta();
    _initialPivot = Target->Pivot();
}

void OutfitsRectTransformer::OnEnable() {
    const bool withOutfits = CharacterOutfitsController::IsFeatureEnabled();
    Target->SetAnchoredPosition(withOutfits ? _anchoredPosition : _initialAnchoredPosition);
    Target->SetSizeDelta(withOutfits ? _sizeDelta : _initialSizeDelta);
    Target->SetPivot(withOutfits ? _pivot : _initialPivot);
}

void OutfitsSpriteReplacer::OnStart() {
    if (!TargetImage) {
        TargetImage = Owner().Get<Image>();
    }
    if (!TargetButton) {
        TargetButton = Owner().Get<Kit::Plate>();
    }
    if (TargetImage) {
        _initialSprite = TargetImage->GetSprite();
    }
    if (TargetButton) {
        _initialButtonState = TargetButton->GetTone();
    }
    const bool withOutfits = CharacterOutfitsController::IsFeatureEnabled();
    if (TargetImage) {
        TargetImage->SetSprite(withOutfits ? Art::Get(_mainSprite) : _initialSprite);
    }
    // The tone changes only when one was configured and the plate had one to return to; otherwise
    // the plate keeps its own.
    if (TargetButton && _buttonState && _initialButtonState) {
        TargetButton->SetTone(withOutfits ? *_buttonState : *_initialButtonState);
    }
}

} // namespace Corvel
