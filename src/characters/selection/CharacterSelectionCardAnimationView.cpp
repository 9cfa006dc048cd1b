/*
 * Plays or skips the appearance of a card. Show either jumps to the final state or starts a
 * delayed sequence, and both paths kill a running sequence first, so an old one cannot overwrite
 * the new position and alpha.
 */
#include "characters/selection/CharacterSelectionCardAnimationView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"

namespace Corvel {

void CharacterSelectionCardAnimationView::Show(bool instantly, int index) {
    Initialize();
    if (instantly) {
        SetAppeared();
        return;
    }
    // Index 0 starts at once and index 2 waits 0.2 seconds.
    PlayAppearSequence(AppearStaggerDelay * static_cast<float>(index));
}

void CharacterSelectionCardAnimationView::SetAppeared() {
    _appearSequence.Kill();
    _rectTransform->SetAnchoredPosition(_appearEndPosition);
    _canvasGroup->SetAlpha(1.f);
}

void CharacterSelectionCardAnimationView::PlayAppearSequence(float delay) {
    _appearSequence.Kill();
    _rectTransform->SetAnchoredPosition(_appearStartPosition);
    _canvasGroup->SetAlpha(0.f);
    _appearSequence = Tween::Sequence()
                          .Insert(delay, Tween::AnchoredMoveY(*_rectTransform, 0.f, AppearDuration).Ease(Ease::OutQuad))
                          .Insert(delay, Tween::Fade(*_canvasGroup, 1.f, AppearFadeDuration))
                          .Link(Owner())
                          .Unscaled();
}

void CharacterSelectionCardAnimationView::CompleteAppearSequence() {
    _appearSequence.Kill(/*complete=*/true);
}

} // namespace Corvel
