/*
 * Pops the amount up from nothing, holds it and shrinks it away on one sequence: 0.3 s, 0.7 s and
 * 0.3 s, 1.3 s in all.
 */
#include "meta/chapters/ui/CurrencyTransition.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

namespace {

constexpr float PopSeconds = 0.3f;
constexpr float HoldSeconds = 0.7f;
constexpr float FadeSeconds = 0.3f;

} // namespace

void CurrencyTransition::PlayTween() {
    Node& amount = *_countBody;
    // A replay has to stop the running sequence first, or two would drive the same scale.
    _tween.Kill();
    amount.SetLocalScale(Vector3(0.f));
    _tween = Tween::Sequence()
                 .Append(Tween::Scale(amount, 1.f, PopSeconds).Ease(Ease::OutBack))
                 .AppendInterval(HoldSeconds)
                 .Append(Tween::Scale(amount, 0.f, FadeSeconds).Ease(Ease::InBack))
                 .Unscaled()
                 .Link(amount);
}

} // namespace Corvel
