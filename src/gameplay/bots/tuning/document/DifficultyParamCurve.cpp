/*
 * Evaluates a curve of linear segments at a level, repeating it after the highest end level. Where
 * segments overlap, the first in the list decides.
 */
#include "gameplay/bots/tuning/document/DifficultyParamCurve.h"

#include "engine/math/Scalar.h"

#include <algorithm>

namespace Corvel {

std::optional<float> DifficultyParamCurveEvaluator::Evaluate(const DifficultyParamCurve& curve, int level) {
    const int period = curve.empty() ? 0 : std::ranges::max(curve, {}, &DifficultyParamSegment::To).To;
    if (period < 1) {
        return std::nullopt;
    }
    // With a period of 10, level 10 stays 10 and level 11 becomes 1; shifting by one avoids
    // position 0.
    const int position = (level - 1) % period + 1;
    for (const DifficultyParamSegment& segment : curve) {
        if (segment.From <= position && position <= segment.To) {
            const float t = Math::InverseLerp(static_cast<float>(segment.From), static_cast<float>(segment.To),
                                              static_cast<float>(position));
            return Math::Lerp(segment.ValueStart, segment.ValueEnd, t);
        }
    }
    return std::nullopt;
}

} // namespace Corvel
