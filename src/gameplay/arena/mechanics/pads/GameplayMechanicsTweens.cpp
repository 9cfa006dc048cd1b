/*
 * Places tuned steps on one sequence. A running time marks where the appended steps end: Append
 * moves it on, while inserted steps start at a time of their own and leave it alone.
 */
#include "gameplay/arena/mechanics/pads/GameplayMechanicsTweens.h"

namespace Corvel {

void GameplayMechanicsTweens::Append(const GameplayMechanicsTweenSettings& settings, float from, float to, Step step) {
    Insert(_appendTime, settings, from, to, std::move(step));
    // After a step with a delay of 0.1 and a duration of 0.3, the next one is appended 0.4 later.
    _appendTime += settings.EndTime();
}

void GameplayMechanicsTweens::Insert(float at, const GameplayMechanicsTweenSettings& settings, float from, float to,
                                     Step step) const {
    const float start = std::max(0.f, at) + std::max(0.f, settings.DelaySeconds);
    if (settings.DurationSeconds > MinDuration) {
        _sequence.Insert(
            start, Tween::Value(&_owner, from, to, settings.DurationSeconds, std::move(step)).Ease(settings.Ease));
    } else {
        _sequence.InsertCallback(start, &_owner, [step = std::move(step), to] { step(to); });
    }
}

void GameplayMechanicsTweens::InsertSpin(float at, const GameplayMechanicsSpinTweenSettings& settings,
                                         Step step) const {
    Insert(at, {settings.DurationSeconds, settings.DelaySeconds, settings.Ease}, 0.f, settings.AngleDegrees,
           std::move(step));
}

void GameplayMechanicsTweens::InsertSpinFill(GameplayMechanicsSpinTweenSettings settings, Step step) const {
    // With 1.2 seconds appended and a delay of 0.2, the spin takes 1 second. Steps appended
    // afterwards don't lengthen it, so this call belongs after them.
    settings.DurationSeconds = _appendTime - std::max(0.f, settings.DelaySeconds);
    InsertSpin(0.f, settings, std::move(step));
}

} // namespace Corvel
