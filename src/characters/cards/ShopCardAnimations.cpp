/*
 * Drives two looping effects from timers: a streak that sweeps across its parent and a wave of
 * jumping letters. Both add up the frame time in OnUpdate and start over when their period has
 * passed. The streak sets its own position while it sweeps, whereas the wave hands its jumps to
 * delayed tweens.
 */
#include "characters/cards/ShopCardAnimations.h"

#include "engine/canvas/RectTransform.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Corvel {

namespace {

constexpr float SweepWidths = 2.5f;

} // namespace

// At a width of 1000 the streak goes from -1000 to 1500 and is at 250 halfway. A duration of 0
// counts as finished.
float PrismFlare::StreakX(float time, float flareDuration, float screenWidth) {
    const float progress = flareDuration > 0.f ? std::min(time / flareDuration, 1.f) : 1.f;
    return (progress * SweepWidths - 1.f) * screenWidth;
}

float PrismFlare::SweptWidth() const {
    const RectTransform* area = _rectTransform->ParentRect();
    return area ? area->Size().x : 0.f;
}

void PrismFlare::OnWake() {
    _rectTransform->SetAnchoredPosition({-SweptWidth(), 0.f});
}

void PrismFlare::OnUpdate() {
    const float width = SweptWidth();
    // Between these two cases nothing moves, so the streak rests where the sweep left it.
    if (_time <= _flareDuration) {
        _rectTransform->SetAnchoredPosition({StreakX(_time, _flareDuration, width), 0.f});
    } else if (_time >= _flareDuration + _pauseDuration) {
        _time = 0.f;
    }
    _time += Time::Delta();
}

float WaveJumpsAnimation::CycleSeconds() const {
    return _timing.PauseDuration + _timing.StepDelay * static_cast<float>(_letters.size());
}

void WaveJumpsAnimation::OnUpdate() {
    _time += Time::Delta();
    if (_time < CycleSeconds()) {
        return;
    }
    _time = 0.f;
    for (std::size_t index = 0; index < _letters.size(); ++index) {
        // An empty handle is skipped but keeps its slot, so the wave pauses there.
        if (_letters[index]) {
            Jump(*_letters[index], _timing.StepDelay * static_cast<float>(index));
        }
    }
}

void WaveJumpsAnimation::Jump(RectTransform& letter, float delay) const {
    const float half = _timing.JumpDuration / 2.f;
    Tween::Sequence()
        .Append(Tween::AnchoredMoveY(letter, _timing.JumpHeight, half).Ease(Ease::OutCubic))
        .Append(Tween::AnchoredMoveY(letter, 0.f, half).Ease(Ease::InCubic))
        .Delay(delay);
}

} // namespace Corvel
