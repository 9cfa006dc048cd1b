/*
 * Animates the mascot and the dots from a repeating clock of 0.8 seconds in unscaled time, which
 * keeps running when game time is stopped. The pose is computed afresh from the phase on every
 * update, so no error builds up.
 */
#include "utils/loading/LoadingMotion.h"

#include "engine/canvas/RectTransform.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace Corvel {

namespace {

constexpr float HopSeconds = 0.8f;
/// The share of a hop that is spent squashed on the ground.
constexpr float Landing = 0.28f;
constexpr float HopHeight = 0.3f;
constexpr float Squash = 0.17f;
constexpr float Stretch = 0.08f;
constexpr float ShadowShrink = 0.3f;

constexpr float DotLag = 0.14f;
constexpr float DotSwell = 0.45f;

} // namespace

void HoppingMascot::OnUpdate() {
    _seconds = Math::Repeat(_seconds + Time::UnscaledDelta(), HopSeconds);
    const float phase = _seconds / HopSeconds;
    const float flight = Math::InverseLerp(Landing, 1.f, phase);
    // A parabola that is 0 at both ends and 1 halfway: phase 0.64 gives a flight of 0.5, the top
    // of the hop.
    const float height = 4.f * flight * (1.f - flight);
    const float squash = Squash * std::sin(Math::Pi * Math::InverseLerp(0.f, Landing, phase));
    // Peaks twice, on the way up and on the way down, and is zero at the top, where the body has
    // its natural shape.
    const float tallness = Stretch * std::abs(std::sin(Math::Tau * flight)) - squash;

    _body->SetAnchoredPosition({0.f, height * HopHeight * _body->Size().y});
    // The width loses what the height gains.
    _body->Owner().SetLocalScale({1.f - tallness, 1.f + tallness, 1.f});
    _shadow->SetLocalScale(1.f - ShadowShrink * height + squash);
}

void PaintDots::OnUpdate() {
    _seconds = Math::Repeat(_seconds + Time::UnscaledDelta(), HopSeconds);
    float phase = _seconds / HopSeconds;
    for (const Ref<Node>& dot : Owner().Children()) {
        // The negative half of the wave is cut off, so a dot rests at its own size for half of the
        // cycle.
        dot->SetLocalScale(1.f + DotSwell * std::max(0.f, std::sin(Math::Tau * phase)));
        // The phase may fall below zero; the sine repeats, so it needs no wrapping.
        phase -= DotLag;
    }
}

} // namespace Corvel
