#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class RectTransform;

/// Sweeps a streak of light across its parent, then rests, over and over.
class PrismFlare final : public Component {
public:
    PrismFlare(Handle<RectTransform> streak, float flareDuration, float pauseDuration)
        : _rectTransform(std::move(streak)), _flareDuration(flareDuration), _pauseDuration(pauseDuration) {}

    /// From one screen width left of its anchor to one and a half right of it.
    static float StreakX(float time, float flareDuration, float screenWidth);

private:
    void OnWake() override;
    void OnUpdate() override;
    /// The width of what it crosses: its parent's.
    float SweptWidth() const;

    Handle<RectTransform> _rectTransform;
    float _flareDuration;
    float _pauseDuration;
    float _time = 0.f;
};

/// Makes the letters of a title jump one after another, like a wave, then rest.
class WaveJumpsAnimation final : public Component {
public:
    struct Timing {
        float JumpHeight = 20.f;
        float JumpDuration = 0.4f;
        float StepDelay = 0.08f;
        float PauseDuration = 2.f;
    };

    WaveJumpsAnimation(std::vector<Handle<RectTransform>> letters, Timing timing)
        : _letters(std::move(letters)), _timing(timing) {}

    /// How long one round lasts, from one wave to the next.
    float CycleSeconds() const;

private:
    void OnUpdate() override;
    void Jump(RectTransform& letter, float delay) const;

    std::vector<Handle<RectTransform>> _letters;
    Timing _timing;
    float _time = 0.f;
};

} // namespace Corvel
