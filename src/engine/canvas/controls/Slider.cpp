/*
 * Holds one number inside a range and keeps the fill and the knob in step with it. Presses and
 * drags go through `Follow`, which turns a place on the track into a value and hands it to
 * `SetValue`; that stores it, redraws through `Show` and raises the event only on a real change.
 */
#include "engine/canvas/controls/Slider.h"

#include "engine/canvas/Image.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

void Slider::SetValue(float value) {
    const float previous = _value;
    SetValueWithoutNotify(value);
    if (_value != previous) {
        ValueChanged.Raise(_value);
    }
}

void Slider::SetValueWithoutNotify(float value) {
    // NaN leaves the old value. Rounding comes before clamping, so an end that is not whole still
    // holds: from 0 to 2.5, 2.6 becomes 3, then 2.5.
    if (!std::isnan(value)) {
        _value = std::clamp(_usesWholeNumbers ? std::nearbyint(value) : value, _min, _max);
    }
    Show();
}

float Slider::NormalizedValue() const {
    return _max > _min ? (_value - _min) / (_max - _min) : 0.f;
}

bool Slider::RisesLeftward() const {
    const RectTransform* track = Track();
    return _axis == HorizontalAxis && track && track->IsMirrored();
}

float Slider::PlaceOf(float normalizedValue) const {
    const RectTransform* track = Track();
    if (!track) {
        return 0.f;
    }
    const Rect rect = track->GetRect();
    const float travelled = rect.Size()[_axis] * (RisesLeftward() ? 1.f - normalizedValue : normalizedValue);
    return rect.Min()[_axis] + travelled;
}

void Slider::SetRange(float min, float max) {
    _min = min;
    // A max below min is raised to min, as `std::clamp` needs; the normalised value is then 0.
    _max = std::max(min, max);
    SetValue(_value);
}

void Slider::SetFill(Image& fill) {
    _fill = fill;
    Show();
}

void Slider::SetKnob(RectTransform& knob) {
    _knob = knob;
    Show();
}

const RectTransform* Slider::Track() const {
    return _knob ? _knob->ParentRect() : &GetRectTransform();
}

void Slider::Follow(const PointerEvent& event) {
    const RectTransform* track = Track();
    if (!CanInteract() || !track || track->Size()[_axis] <= 0.f) {
        return;
    }
    float travelled = (event.LocalPoint(track->Owner()) - track->GetRect().Min())[_axis];
    if (RisesLeftward()) {
        travelled = track->Size().x - travelled;
    }
    // A drag past an end gives a fraction outside 0 to 1, which `SetValue` clamps.
    SetValue(std::lerp(_min, _max, travelled / track->Size()[_axis]));
}

void Slider::Show() {
    if (_fill) {
        _fill->SetFillAmount(NormalizedValue());
    }
    if (_knob) {
        Vector2 min = _knob->AnchorMin();
        Vector2 max = _knob->AnchorMax();
        min[_axis] = max[_axis] = NormalizedValue();
        _knob->SetAnchors(min, max);
    }
}

} // namespace Corvel
