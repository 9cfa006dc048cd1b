#pragma once

#include "characters/widgets/CharacterColors.h"
#include "core/async/AsyncBehaviour.h"

namespace Corvel {

class CanvasGroup;
class Image;
class Label;

/// The card-count bar of a character: cards owned against cards needed, yellow while short and green when enough.
class CharacterCardsGauge final : public AsyncBehaviour {
public:
    static Ref<CharacterCardsGauge> Build(Node& parent, float width);

    /// Plain digits below this, and the short currency form from it on.
    static constexpr int CompactFrom = 10000;

    static std::string FormatCount(int count);

    /// With `autoFade`, the gauge shows only while a next level needs cards.
    void Setup(int unlockedCards, int maxCards, bool autoFade);
    void Fade(int target, float duration);
    void UpdateFill(int newCardAmount, int newCardRequirement, float duration, float delay);
    float Alpha() const;

    Color _gaugeFillBaseColor = CharacterColors::Bytes(255, 208, 0);
    Color _gaugeHighlightBaseColor = CharacterColors::Bytes(255, 252, 82);
    Color _gaugeFillMaxedColor = CharacterColors::Bytes(122, 244, 55);
    Color _gaugeHighlightMaxedColor = CharacterColors::Bytes(207, 255, 121);

private:
    void SetLabel(int unlockedCards, int maxCards) const;
    void KillTweens() const;

    Handle<CanvasGroup> _canvas;
    Handle<Image> _gauge;
    Handle<Image> _gaugeHighlight;
    Handle<Label> _label;
};

} // namespace Corvel
