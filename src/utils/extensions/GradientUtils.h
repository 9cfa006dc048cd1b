#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class Gradient;
class GradientEffect;

namespace GradientUtils {

/// Takes the effect's two colours from what they show now to the two ends of `target`, in place of any such change that
/// is under way. Does nothing without an effect, or for a gradient of fewer than two colours.
void Animate(const Handle<GradientEffect>& effect, const Gradient& target, float duration);

} // namespace GradientUtils

} // namespace Corvel
