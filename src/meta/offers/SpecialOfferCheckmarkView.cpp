/*
 * Plays the entrance of a check mark, which shrinks to its normal size while it fades in, and
 * stops and hides it on request.
 */
#include "meta/offers/SpecialOfferCheckmarkView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Node.h"

namespace Corvel {

void SpecialOfferCheckmarkView::Show() {
    // Kills the tweens of an earlier Show, which would otherwise go on changing the scale and
    // alpha that are reset below.
    Hide();
    Owner().SetActive(true);
    Owner().SetLocalScale(Vector3(StartScale));
    _group->SetAlpha(0.f);
    _scale = Tween::Scale(Owner(), 1.f, ShowSeconds).Ease(Ease::OutQuad).Unscaled();
    _fade = Tween::Fade(*_group, 1.f, ShowSeconds).Ease(Ease::Linear).Unscaled();
}

void SpecialOfferCheckmarkView::Hide() {
    _scale.Kill();
    _fade.Kill();
    Owner().SetActive(false);
}

} // namespace Corvel
