/*
 * Reads a plan of arena mechanics and settles, for the player's standing, which blocks are on and
 * what count each has. The four blocks are evaluated separately and in place: first the gate of
 * the first appearance, then the level's count, the steps for attempts, and last the correction by
 * score. Each stage works on the count of the one before, so their order matters.
 */
#include "gameplay/bots/tuning/resolve/DtsGameplayMechanicsResolver.h"

#include "engine/math/Scalar.h"
#include "gameplay/arena/mechanics/plan/GameplayMechanicsJsonParser.h"
#include "gameplay/bots/tuning/document/DifficultyParamCurve.h"

#include <algorithm>

namespace Corvel::DtsGameplayMechanicsResolver {
namespace {

using Block = GameplayMechanicsResolvedBlock;

// By levels, only those already behind the player count: a first appearance of 3 opens at level 4.
// Otherwise the number of games is taken as it is.
bool MeetsFta(const Block& block, const Standing& standing) {
    const bool countsLevels = block.FtaType == GameplayMechanicsFtaType::Levels;
    return (countsLevels ? std::max(standing.Level - 1, 0) : standing.GameCount) >= block.FirstTimeAppearance;
}

float EvaluateCurve(const Block& block, int level) {
    DifficultyParamCurve curve;
    for (const GameplayMechanicsCurveSegment& segment : block.CountCurve) {
        curve.push_back({segment.From, segment.To, segment.ValueStart, segment.ValueEnd});
    }
    return DifficultyParamCurveEvaluator::Evaluate(curve, level).value_or(block.Count);
}

/// The last row for the level wins.
std::optional<float> FindLevelOverride(const Block& block, int level) {
    std::optional<float> count;
    for (const GameplayMechanicsLevelCountOverride& row : block.LevelOverrides) {
        if (IsRowForLevel(row, level)) {
            count = row.Count;
        }
    }
    return count;
}

float ClampCount(float count, int min, int max) {
    // std::clamp is undefined for an upper limit below the lower one, so the lower one wins:
    // limits of 5 and 2 give 5.
    return std::clamp(count, static_cast<float>(min), static_cast<float>(std::max(min, max)));
}

/// The better the player does, the less help there is.
float ApplyScoreModifier(const Block& block, float count, const Standing& standing) {
    // A factor of 0 skips the score limits as well.
    if (block.CountModifierPerScoreChange == 0.f) {
        return count;
    }
    // With a lead of 2 and a factor of 0.5, a count of 4 becomes 3; a negative lead raises it.
    const float lead = standing.CurrentDifficultyScore - standing.BaselineDifficultyScore;
    return ClampCount(count - lead * block.CountModifierPerScoreChange, block.CountScoreMin, block.CountScoreMax);
}

void Evaluate(Block& block, const Standing& standing) {
    if (!block.Enabled) {
        return;
    }
    if (!MeetsFta(block, standing)) {
        block.Enabled = false;
        block.Count = 0.f;
        return;
    }
    const std::optional<float> fixed = FindLevelOverride(block, standing.Level);
    float count = fixed.value_or(EvaluateCurve(block, standing.Level));
    // The check also keeps an interval of 0 out of the division. Only whole intervals count: 7
    // attempts at an interval of 3 add the modifier twice.
    if (block.CountAttemptInterval >= 1) {
        const int steps = standing.Attempts / block.CountAttemptInterval;
        count += static_cast<float>(steps) * static_cast<float>(block.CountAttemptModifier);
    }
    // A count fixed by a level override still takes the steps for attempts and the correction by
    // score, but not the attempt limits.
    const bool isClamped = block.CountAttemptClamp && !fixed;
    count = isClamped ? ClampCount(count, block.CountAttemptMin, block.CountAttemptMax) : std::max(count, 0.f);
    block.Count = ApplyScoreModifier(block, count, standing);
}

} // namespace

GameplayMechanicsResolvedConfig Resolve(std::string_view json, const Standing& standing) {
    GameplayMechanicsResolvedConfig plan = GameplayMechanicsJsonParser::Parse(json, {.Pump = {.DespawnInZone = true}});
    for (Block* block : {&plan.SpeedBoost, &plan.JumpingRamp, &plan.Tunnel, &plan.Pump}) {
        Evaluate(*block, standing);
    }
    return plan;
}

} // namespace Corvel::DtsGameplayMechanicsResolver
