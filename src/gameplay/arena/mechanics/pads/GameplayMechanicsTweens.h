#pragma once

#include "engine/data/Fields.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <functional>

namespace Corvel {

/// The timing of one step of a mechanic's animation.
struct GameplayMechanicsTweenSettings {
    float DurationSeconds = 0.f;
    float DelaySeconds = 0.f;
    Corvel::Ease Ease = Ease::Linear;

    float EndTime() const { return std::max(0.f, DurationSeconds) + std::max(0.f, DelaySeconds); }

    CORVEL_FIELDS(DurationSeconds, DelaySeconds, Ease)
};

struct GameplayMechanicsSpinTweenSettings {
    float DurationSeconds = 0.f;
    float DelaySeconds = 0.f;
    float AngleDegrees = 0.f;
    Corvel::Ease Ease = Ease::Linear;

    CORVEL_FIELDS(DurationSeconds, DelaySeconds, AngleDegrees, Ease)
};

struct GameplayMechanicsSquashTweenSettings {
    float DurationSeconds = 0.f;
    float Value = 0.f;
    Corvel::Ease Ease = Ease::Linear;

    CORVEL_FIELDS(DurationSeconds, Value, Ease)
};

struct GameplayMechanicsHopTweenSettings {
    float DurationSeconds = 0.f;
    float Height = 0.f;
    Corvel::Ease Ease = Ease::Linear;

    CORVEL_FIELDS(DurationSeconds, Height, Ease)
};

/// Builds a sequence out of tuned steps. A step without a duration still delivers its end value, once.
class GameplayMechanicsTweens {
public:
    using Step = std::function<void(float)>;

    /// Anything shorter counts as no time at all.
    static constexpr float MinDuration = 0.0001f;

    /// The steps' callbacks are dropped with `owner`.
    explicit GameplayMechanicsTweens(const Object& owner) : _owner(owner) {}

    const Tween& Sequence() const { return _sequence; }

    /// After the last step that was appended, whatever has been inserted.
    void Append(const GameplayMechanicsTweenSettings& settings, float from, float to, Step step);
    void AppendInterval(float seconds) { _appendTime += std::max(0.f, seconds); }
    void Insert(float at, const GameplayMechanicsTweenSettings& settings, float from, float to, Step step) const;
    /// The step gets the angle.
    void InsertSpin(float at, const GameplayMechanicsSpinTweenSettings& settings, Step step) const;
    /// A spin that lasts until the appended steps end, whatever its own duration.
    void InsertSpinFill(GameplayMechanicsSpinTweenSettings settings, Step step) const;

private:
    const Object& _owner;
    Tween _sequence = Tween::Sequence();
    float _appendTime = 0.f;
};

} // namespace Corvel
