#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Corvel {

enum class ScreenMatch {
    /// By width at a weight of 0, by height at 1.
    WidthOrHeight,
    /// The canvas is never smaller than the reference.
    Expand,
    /// The canvas is never larger than the reference.
    Shrink,
};

/// Scales the screen canvas on its node, so that it can be laid out for one resolution.
class CanvasScaler : public Component {
public:
    explicit CanvasScaler(Vector2 reference, ScreenMatch match = ScreenMatch::Expand)
        : _reference(reference), _match(match) {}

    void SetMatchWeight(float weight) { _weight = weight; }

    /// Pixels for each canvas unit, in a view of this size.
    float ScaleFor(Vector2 pixels) const;

private:
    Vector2 _reference;
    ScreenMatch _match;
    float _weight = 0.f;
};

} // namespace Corvel
