/*
 * Adds up the gyroscope's turn rate into an angle, eases a 0..1 position towards it and writes
 * that to the targets as a channel value, a colour or a gradient angle. Advance keeps a fixed
 * order in each frame: integrate, recentre, smooth, apply. Without a reading the frame is skipped,
 * and the targets keep what they last got.
 */
#include "ui/motion/GyroTiltEffect.h"

#include "engine/canvas/Graphic.h"
#include "engine/platform/Gyroscope.h"
#include "engine/runtime/Time.h"
#include "ui/effects/UIGradient.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float MinTiltAngle = 1.f;
constexpr float MaxIntegrationStep = 0.1f;

// Gives the plain larger value once the two differ by `width` or more, and rounds the corner
// between. Equal inputs come out a quarter of `width` too high. `width` must not be 0.
float SmoothMax(float a, float b, float width) {
    const float share = Math::Clamp01(0.5f + 0.5f * (a - b) / width);
    return b + (a - b) * share + width * share * (1.f - share);
}

} // namespace

// For -10..10 and a softness of 0.35 the width is 3.5: a value of 10 gives 9.125, and the bound
// itself is reached only from 13.5 on.
float GyroTiltEffect::SoftClamp(float value, Vector2 range, float softness) {
    const float width = (range.y - range.x) * 0.5f * softness;
    if (width <= 0.f) {
        return Math::Clamp(value, range.x, range.y);
    }
    return -SmoothMax(-SmoothMax(value, range.x, width), -range.y, width);
}

void GyroTiltEffect::CacheBaseline() {
    _hingeAngle = 0.f;
    _horizontal01 = 0.5f;
    _recenterElapsed = 0.f;
}

bool GyroTiltEffect::IsInputAvailable() {
    return Gyroscope::RotationRate().has_value();
}

float GyroTiltEffect::GetRelativeTilt() const {
    // The floor on the divisor keeps a maximum of 0 from dividing by zero.
    return std::clamp(_hingeAngle / std::max(MaxTiltAngle, MinTiltAngle), -1.f, 1.f);
}

void GyroTiltEffect::OnUpdate() {
    if (const auto rate = Gyroscope::RotationRate()) {
        Advance(rate->y, Time::UnscaledDelta());
    }
}

void GyroTiltEffect::Advance(float rotationRate, float seconds) {
    // A long frame counts as 0.1 seconds at most, so a stall cannot throw the angle far off.
    _hingeAngle += std::min(seconds, MaxIntegrationStep) * rotationRate * Math::Rad2Deg;
    if (AutoRecenter) {
        Recenter(seconds);
    }
    // An angle of 12.5 under a maximum of 25 aims at 0.75, which an output range of -10..10 turns
    // into 5.
    _horizontal01 = Math::Lerp(_horizontal01, GetRelativeTilt() * 0.5f + 0.5f, seconds * Smoothing);
    for (const GyroTiltTarget& target : Targets) {
        if (target.Target) {
            Apply(target);
        }
    }
}

void GyroTiltEffect::Recenter(float seconds) {
    _recenterElapsed += seconds;
    if (_recenterElapsed >= RecenterDelay) {
        // The decay is exponential: each RecenterDuration leaves about 37% of the angle, whatever
        // the frame rate.
        _hingeAngle *= RecenterDuration > 0.f ? std::exp(-seconds / RecenterDuration) : 0.f;
    }
}

void GyroTiltEffect::Apply(const GyroTiltTarget& target) const {
    float output = Math::Lerp(target.OutputRange.x, target.OutputRange.y, _horizontal01);
    if (target.ClampRange) {
        output = SoftClamp(output, *target.ClampRange, ClampSoftness);
    }
    switch (target.PropertyType) {
    case GyroTiltPropertyType::Transform:
        return WriteChannel(*target.Target, target.Channel, target.Axis, output);
    case GyroTiltPropertyType::GraphicColor:
        return target.Target->Get<Graphic>()->SetColor(Lerp(target.ColorFrom, target.ColorTo, _horizontal01));
    case GyroTiltPropertyType::UIGradientRotation:
        return target.Target->Get<UIGradient>()->SetAngle(output);
    }
}

} // namespace Corvel
