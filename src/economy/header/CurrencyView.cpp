/*
 * Drives one counter of the header: a count is a tween whose ticks pass through Show, which also
 * keeps the last value for the next count to start from.
 */
#include "economy/header/CurrencyView.h"

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "ui/components/UIFeedback.h"
#include "utils/formatting/BigNumberUtils.h"

namespace Corvel {

namespace {

constexpr std::int64_t LongestPlainValue = 9999;

} // namespace

Node& CurrencyView::IconNode() const {
    return _icon->Owner();
}

void CurrencyView::SetValue(std::int64_t value) {
    CompleteCount();
    Show(value);
}

void CurrencyView::CountTo(std::int64_t value, float seconds, std::optional<std::int64_t> from) {
    // Ending the older count first lets its kill callback store its target, which becomes the
    // default start, and keeps that callback from switching off the new count's effects.
    CompleteCount();
    SetCollecting(true);
    _count = Tween::Count(this, from.value_or(_lastValue), value, seconds, [this](std::int64_t step) { Tick(step); });
    _count.Unscaled().OnKill(this, [this, value] {
        Show(value);
        SetCollecting(false);
    });
}

void CurrencyView::Show(std::int64_t value) {
    _lastValue = value;
    _text->SetText(value > LongestPlainValue ? BigNumberUtils::ToLine(value) : std::to_string(value));
}

void CurrencyView::Tick(std::int64_t value) {
    // The comparison needs the old value, so Show comes after it; a step that repeats the number
    // is silent.
    if (value != _lastValue && !_isMuted) {
        UIFeedback::Play(HapticGroups::Currency, _currency == Currency::GE ? "Gem_Counter" : "Coin_Counter");
    }
    Show(value);
}

void CurrencyView::SetCollecting(bool isCollecting) const {
    _icon->SetBool("Collecting", isCollecting);
    if (isCollecting) {
        _particle->Play();
    } else {
        _particle->Stop();
    }
}

} // namespace Corvel
