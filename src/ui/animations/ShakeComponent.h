#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <optional>

namespace Corvel {

/// Draws the eye with a shake and a punch at random intervals.
class ShakeComponent : public Component {
public:
    /// Each from the least to the most.
    Vector2 StartWait{1.f, 2.f};
    Vector2 RepeatWait{2.f, 4.f};

    bool EnableShake = true;
    float ShakeDuration = 0.5f;
    float ShakeStrength = 25.f;
    ShakeOptions Shake{.vibrato = 3};
    std::optional<Ease> ShakeEase;

    bool EnablePunch = true;
    Vector2 PunchSize{0.01f, 0.2f};
    float PunchDuration = 0.5f;
    int PunchVibration = 2;
    float PunchElasticity = 1.f;
    std::optional<Ease> PunchEase;

private:
    void OnEnable() override;
    void OnDisable() override;
    Task<> ShakeForever();
    void ShakeOnce() const;
};

/// The shake of a notification badge.
class BadgeComponent final : public ShakeComponent {
public:
    BadgeComponent() {
        StartWait = {0.f, 2.f};
        RepeatWait = {2.f, 5.f};
        Shake.vibrato = 0;
        PunchVibration = 0;
    }
};

} // namespace Corvel
