/*
 * Fades an effect's two colours to a gradient's ends, sampled at 0 and 1 only.
 */
#include "utils/extensions/GradientUtils.h"

#include "engine/animation/Gradient.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/tween/Tween.h"

namespace Corvel {

void GradientUtils::Animate(const Handle<GradientEffect>& effect, const Gradient& target, float duration) {
    if (!effect || target.ColorKeys().size() < 2) {
        return;
    }
    // Stops earlier changes first, so that they do not go on writing the same colours.
    Tween::KillAll(*effect);
    // All four colours are captured by value, so `target` need not outlive the call.
    const auto show = [effect, fromFirst = effect->FirstColor(), fromSecond = effect->SecondColor(),
                       toFirst = target.Evaluate(0.f), toSecond = target.Evaluate(1.f)](float progress) {
        effect->SetFirstColor(Lerp(fromFirst, toFirst, progress));
        effect->SetSecondColor(Lerp(fromSecond, toSecond, progress));
    };
    // Without a positive duration the end colours are set before returning, with no tween.
    if (duration <= 0.f) {
        show(1.f);
    } else {
        Tween::Progress(effect.Get(), duration, show);
    }
}

} // namespace Corvel
