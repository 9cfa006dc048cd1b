/*
 * Turns the base class's coverage into the hole size, rotation and opacity of a MaskedCurtain. A
 * mask or colour set for once is undone in OnHide, which the base class calls when a hide
 * completes.
 */
#include "utils/loading/MaskedLoadingView.h"

#include "engine/scene/Template.h"
#include "utils/loading/MaskedCurtain.h"

namespace Corvel {

Ref<MaskedLoadingView> MaskedLoadingView::Build(Node& parent, std::string name, Ref<Sprite> mask, Color color) {
    Draft root(parent, std::move(name));
    auto& curtain = MaskedCurtain::AddTo(root, std::move(mask), color);
    curtain.SetShowsShapeWhenShut(true);
    auto& view = root->Add<MaskedLoadingView>();
    view._image = curtain;
    return view;
}

void MaskedLoadingView::SetMask(Ref<Sprite> mask, bool forOnce) {
    // Only the first swap saves: after A is replaced by B and then C, A comes back. The optional
    // may hold a null sprite, so a round hole is restored too.
    if (forOnce && !_spriteToRestore) {
        _spriteToRestore = _image->GetSprite();
    }
    _image->SetSprite(std::move(mask));
}

void MaskedLoadingView::SetMaskColor(Color color, bool forOnce) {
    if (forOnce && !_colorToRestore) {
        _colorToRestore = _image->GetColor();
    }
    _image->SetColor(color);
}

void MaskedLoadingView::ApplyCoverage(float coverage) {
    _image->SetCoverage(coverage, Math::Lerp(RotationStart, RotationEnd, coverage));
    // The opacity ramp ends at coverage 0.12, so 0.06 gives half opacity.
    LoadingViewBase::ApplyCoverage(MaskedCurtain::OpacityAt(coverage));
}

void MaskedLoadingView::OnHide() {
    LoadingViewBase::OnHide();
    if (const auto sprite = std::exchange(_spriteToRestore, std::nullopt)) {
        _image->SetSprite(*sprite);
    }
    if (const auto color = std::exchange(_colorToRestore, std::nullopt)) {
        _image->SetColor(*color);
    }
}

} // namespace Corvel
