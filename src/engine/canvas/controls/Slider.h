#pragma once

#include "engine/canvas/controls/Selectable.h"

namespace Corvel {

class Image;

/// A value in a range, set by pressing or dragging along a track. It rises upward, or where reading goes: to the
/// right, or to the left in a mirrored track.
class Slider final : public Selectable, public IDragHandler {
public:
    Event<float> ValueChanged;

    explicit Slider(LayoutAxis axis = HorizontalAxis) : _axis(axis) {}

    LayoutAxis Axis() const { return _axis; }
    /// What its parent travels across, or itself.
    const RectTransform* Track() const;
    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    /// Whether the value rises toward the left of the screen, as it does along a mirrored track.
    bool RisesLeftward() const;
    /// Where a normalised value lies along the axis of the track's own rectangle.
    float PlaceOf(float normalizedValue) const;

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float min, float max);
    void SetWholeNumbers(bool whole) { _usesWholeNumbers = whole; }

    /// Its fill amount follows the value.
    void SetFill(Image& fill);
    /// It travels across its parent, which is then the track.
    void SetKnob(RectTransform& knob);

    void OnPointerDown(PointerEvent& event) override { Follow(event); }
    void OnDrag(PointerEvent& event) override { Follow(event); }

private:
    void Follow(const PointerEvent& event);
    void Show();

    LayoutAxis _axis;
    Handle<Image> _fill;
    Handle<RectTransform> _knob;
    float _min = 0.f;
    float _max = 1.f;
    float _value = 0.f;
    bool _usesWholeNumbers = false;
};

} // namespace Corvel
