/*
 * Maps a share of time to a share of the way. Each family is written once, as its In curve; Out
 * and InOut are made from it by mirroring and halving.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Corvel {
namespace {

// `Ease` lists every family as In, Out and InOut, in this order, starting at InSine.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce };
enum class Side { In, Out, InOut };
constexpr int SideCount = 3;

constexpr float HalfTurn = std::numbers::pi_v<float>;
constexpr float ElasticPeriod = 0.3f;
// Each half of an InOut ease has half the time and half the way, so it needs more of both to look like the others.
constexpr float InOutOvershootGain = 1.525f;
constexpr float InOutPeriodGain = 1.5f;

// Four parabolas that each touch 1 where they meet. `height` is the square of an arc's half width,
// so the last, 0.125 wide on either side of 2.625, dips by 1/64 and ends at exactly 1.
float BounceOut(float t) {
    constexpr float Span = 2.75f;
    const float time = t * Span;
    const auto arc = [time](float top, float height) { return (time - top) * (time - top) + 1.f - height; };
    if (time < 1.f) {
        return arc(0.f, 1.f);
    }
    if (time < 2.f) {
        return arc(1.5f, 1.f / 4.f);
    }
    return time < 2.5f ? arc(2.25f, 1.f / 16.f) : arc(2.625f, 1.f / 64.f);
}

float EaseIn(Family family, float t, float overshoot, float period) {
    switch (family) {
    case Family::Sine:
        return 1.f - std::cos(t * HalfTurn / 2.f);
    case Family::Quad:
        return t * t;
    case Family::Cubic:
        return t * t * t;
    case Family::Quart:
        return t * t * t * t;
    case Family::Quint:
        return t * t * t * t * t;
    case Family::Expo:
        // Starts at 2^-10, not zero; `EvaluateEase` answers for both ends before it gets here.
        return std::exp2(10.f * (t - 1.f));
    case Family::Circ:
        return 1.f - std::sqrt(1.f - t * t);
    case Family::Elastic:
        return std::exp2(10.f * (t - 1.f)) * std::cos((t - 1.f) * 2.f * HalfTurn / period);
    case Family::Back:
        return t * t * ((overshoot + 1.f) * t - overshoot);
    case Family::Bounce:
        return 1.f - BounceOut(1.f - t);
    }
    return t;
}

} // namespace

float EvaluateEase(Ease ease, float t, float overshoot) {
    if (t <= 0.f || t >= 1.f) {
        return t <= 0.f ? 0.f : 1.f;
    }
    if (ease == Ease::Linear) {
        return t;
    }
    // Counted from InSine, OutQuad is 4: 4 / 3 picks Quad and 4 % 3 picks Out.
    const int index = static_cast<int>(ease == Ease::Default ? Ease::OutQuad : ease) - static_cast<int>(Ease::InSine);
    const auto family = static_cast<Family>(index / SideCount);
    const auto side = static_cast<Side>(index % SideCount);
    if (side == Side::In) {
        return EaseIn(family, t, overshoot, ElasticPeriod);
    }
    if (side == Side::Out) {
        // The In curve turned by half a turn: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375.
        return 1.f - EaseIn(family, 1.f - t, overshoot, ElasticPeriod);
    }
    const auto half = [&](float x) {
        return EaseIn(family, 2.f * x, overshoot * InOutOvershootGain, ElasticPeriod * InOutPeriodGain) / 2.f;
    };
    // The second half mirrors the first, so both meet at 0.5: InOutQuad at 0.75 is 1 - half(0.25)
    // = 0.875.
    return t < 0.5f ? half(t) : 1.f - half(1.f - t);
}

} // namespace Corvel
