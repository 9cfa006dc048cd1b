#pragma once

#include "engine/data/Fields.h"

#include <optional>
#include <vector>

namespace Corvel {

/// A value that runs linearly over the levels `From` to `To`, both included.
struct DifficultyParamSegment {
    int From = 0;
    int To = 0;
    float ValueStart = 0.f;
    float ValueEnd = 0.f;
    CORVEL_FIELDS(Named("f", From), Named("t", To), Named("vs", ValueStart), Named("ve", ValueEnd))
};

/// A value by level, which starts over after its last segment.
using DifficultyParamCurve = std::vector<DifficultyParamSegment>;

namespace DifficultyParamCurveEvaluator {

/// None for a level that no segment covers. Levels count from 1.
std::optional<float> Evaluate(const DifficultyParamCurve& curve, int level);

} // namespace DifficultyParamCurveEvaluator

/// Whether an override row is for the level. A looping one is for every multiple of its own.
template <class Row>
bool IsRowForLevel(const Row& row, int level) {
    return row.Looping ? row.Level >= 1 && level % row.Level == 0 : row.Level == level;
}

} // namespace Corvel
