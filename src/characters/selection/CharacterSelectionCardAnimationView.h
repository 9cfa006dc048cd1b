/*
 * Holds the timings, the end points and the one running sequence of a card's appearance. Disabling
 * or destroying the component completes that sequence.
 */
#pragma once

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Corvel {

/// Lets a card or a header of the selection grid rise into place and fade in, one after another along a row.
class CharacterSelectionCardAnimationView final : public Component {
public:
    static constexpr float AppearDuration = 0.31f;
    // Longer than the move, so the fade decides when the sequence ends: at index 2, 0.2 + 0.39 =
    // 0.59 seconds after the start.
    static constexpr float AppearFadeDuration = 0.39f;
    static constexpr float AppearOffsetY = -96.f;
    static constexpr float AppearStaggerDelay = 0.1f;

    CharacterSelectionCardAnimationView(RectTransform& rect, CanvasGroup& group)
        : _rectTransform(rect), _canvasGroup(group) {}

    void Show(bool instantly, int index);
    void SetAppeared();
    void PlayAppearSequence(float delay);
    void CompleteAppearSequence();
    void Initialize() { _appearStartPosition = {0.f, AppearOffsetY}; }
    bool IsPlaying() const { return _appearSequence.IsActive(); }

private:
    // Completing rather than just stopping keeps a card from coming back half faded and out of
    // place when it is enabled again.
    void OnDisable() override { CompleteAppearSequence(); }
    void OnDestroy() override { CompleteAppearSequence(); }

    Vector2 _appearStartPosition{0.f, AppearOffsetY};
    Vector2 _appearEndPosition{0.f};
    Tween _appearSequence;
    Handle<RectTransform> _rectTransform;
    Handle<CanvasGroup> _canvasGroup;
};

} // namespace Corvel
