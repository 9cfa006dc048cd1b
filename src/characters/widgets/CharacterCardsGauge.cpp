/*
 * Turns owned and needed card counts into a fill amount, a pair of colours and an "owned/needed"
 * label, either at once or as a timed change. Setup writes the final state directly, and
 * UpdateFill plays a sequence towards it, handing over to Setup when the duration is zero. Setup
 * and the animated path both stop running tweens first, so a late callback cannot write an old
 * label over new counts.
 */
#include "characters/widgets/CharacterCardsGauge.h"

#include "economy/display/CurrencyFormatHelperExtensions.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/text/Label.h"

namespace Corvel {

std::string CharacterCardsGauge::FormatCount(int count) {
    return count < CompactFrom ? std::to_string(count) : CurrencyFormatHelperExtensions::FormatCurrencyNumber(count);
}

void CharacterCardsGauge::SetLabel(int unlockedCards, int maxCards) const {
    _label->SetText(FormatCount(unlockedCards) + "/" + FormatCount(maxCards));
}

void CharacterCardsGauge::KillTweens() const {
    Tween::KillAll(*this);
    Tween::KillAll(*_label);
    Tween::KillAll(*_gauge);
    Tween::KillAll(*_gaugeHighlight);
    Tween::KillAll(*_canvas);
}

void CharacterCardsGauge::Setup(int unlockedCards, int maxCards, bool autoFade) {
    KillTweens();
    // The check guards the division below. With no requirement the fill, the colours and the label
    // keep their earlier values, and autoFade hides the whole canvas.
    if (maxCards > 0) {
        const bool short_ = unlockedCards < maxCards;
        _gauge->SetColor(short_ ? _gaugeFillBaseColor : _gaugeFillMaxedColor);
        _gaugeHighlight->SetColor(short_ ? _gaugeHighlightBaseColor : _gaugeHighlightMaxedColor);
        _gauge->SetFillAmount(static_cast<float>(unlockedCards) / static_cast<float>(maxCards));
        SetLabel(unlockedCards, maxCards);
        // A stopped UpdateFill may have left the label part way through its fade.
        _label->SetAlpha(1.f);
    }
    if (autoFade) {
        _canvas->SetAlpha(maxCards < 1 ? 0.f : 1.f);
    }
}

void CharacterCardsGauge::Fade(int target, float duration) {
    Tween::KillAll(*_canvas);
    if (duration <= 0.f) {
        _canvas->SetAlpha(static_cast<float>(target));
        return;
    }
    Tween::Fade(*_canvas, static_cast<float>(target), duration);
}

void CharacterCardsGauge::UpdateFill(int newCardAmount, int newCardRequirement, float duration, float delay) {
    if (duration == 0.f) {
        Setup(newCardAmount, newCardRequirement, true);
        return;
    }
    if (newCardRequirement < 1) {
        Fade(0, duration);
        return;
    }
    KillTweens();
    const bool short_ = newCardAmount < newCardRequirement;
    const float fill = static_cast<float>(newCardAmount) / static_cast<float>(newCardRequirement);
    const float half = duration / 2.f;
    // The label fades out in the first half, changes its text once the bar has arrived, and then
    // fades back. With a delay of 1 and a duration of 2 it is gone at 2, rewritten at 3 and fully
    // back at 4.
    Tween::Sequence()
        .Insert(delay, Tween::Fade(*_label, 0.f, half).Ease(Ease::InCubic))
        .Insert(delay, Tween::Fill(*_gauge, fill, duration))
        .Insert(delay, Tween::Tint(*_gauge, short_ ? _gaugeFillBaseColor : _gaugeFillMaxedColor, duration))
        .Insert(delay,
                Tween::Tint(*_gaugeHighlight, short_ ? _gaugeHighlightBaseColor : _gaugeHighlightMaxedColor, duration))
        .InsertCallback(delay + duration, this,
                        [this, newCardAmount, newCardRequirement] { SetLabel(newCardAmount, newCardRequirement); })
        .Insert(delay + duration, Tween::Fade(*_label, 1.f, half).Ease(Ease::OutCubic))
        .Target(*this);
}

float CharacterCardsGauge::Alpha() const {
    return _canvas->Alpha();
}

} // namespace Corvel
