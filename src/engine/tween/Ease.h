#pragma once

namespace Corvel {

/// The named shapes of motion. Configuration may store them by number, so the order is fixed.
enum class Ease {
    /// No choice made: eases as OutQuad.
    Default,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Makes the Back eases pass their goal by a tenth of the way.
inline constexpr float DefaultOvershoot = 1.70158f;

/// The eased progress at `t`: exactly 0 at or before 0, and exactly 1 at or after 1.
float EvaluateEase(Ease ease, float t, float overshoot = DefaultOvershoot);

} // namespace Corvel
