/*
 * Resolves a payload into the flat set of values for one level. A reader bound to payload and
 * level answers from the override rows, then from the curve, and the plain value fills what is
 * left. Flags beside the values record which groups are in effect; an override or a curve can
 * switch a group on though the payload's own switch is off. With a random shape index two calls
 * may differ, so a caller that needs one answer has to keep the result.
 */
#include "gameplay/bots/tuning/resolve/DtsLevelResolver.h"

#include "engine/math/Random.h"
#include "gameplay/bots/tuning/arena/CustomShapeData.h"

namespace Corvel {
namespace {

using Row = DifficultyLevelOverride;

constexpr int LastSpawnCell = 9;

template <class T>
bool IsSet(const std::optional<T>& value) {
    return value.has_value();
}

// Serves lists and strings, where empty means that the row says nothing. An optional holding 0, by
// contrast, is set and does override.
bool IsSet(const auto& list) {
    return !list.empty();
}

/// Reads what a payload says of one level.
struct LevelReader {
    const DifficultyTuningPayload& Payload;
    int Level;

    /// From the first row for the level that has the field.
    template <class Field>
    Field Override(Field Row::* field) const {
        // The search is made per field, so rows for the same level complete each other: if the
        // first gives only a size and the second a size and a density, the size comes from the
        // first and the density from the second.
        for (const Row& row : Payload.LevelOverrides) {
            if (IsRowForLevel(row, Level) && IsSet(row.*field)) {
                return row.*field;
            }
        }
        return {};
    }

    template <class T>
    std::optional<float> Value(std::optional<T> Row::* field, const DifficultyParamCurve& curve) const {
        // Empty when neither a row nor the curve has a value, which lets the caller both fall back
        // and tell whether anything was set.
        const std::optional<T> value = Override(field);
        return value ? static_cast<float>(*value) : DifficultyParamCurveEvaluator::Evaluate(curve, Level);
    }
};

int ResolveShapeIndex(int level, const std::vector<int>& shapes, bool isRandom) {
    const auto count = static_cast<int>(shapes.size());
    if (count > 0) {
        // In order, the list repeats: with 3 shapes, level 5 takes index 4 % 3 = 1, the second
        // one. Levels below 1 take the first.
        return shapes[isRandom ? Random::Range(0, count) : std::max(level - 1, 0) % count];
    }
    const int available = isRandom ? CustomShapeData::OrganicShapes().ShapeCount() : 0;
    return available > 0 ? Random::Range(0, available) : -1;
}

void ResolveArena(const LevelReader& reader, DtsResolvedLevel& resolved) {
    const DifficultyTuningPayload& payload = reader.Payload;
    // A row's list replaces the payload's as a whole, and also switches the shape on.
    const std::vector<int> shapes = reader.Override(&Row::LevelShapes);
    resolved.ShapeIndex =
        ResolveShapeIndex(reader.Level, shapes.empty() ? payload.LevelShapes : shapes, payload.LevelShapeRandomIndex);
    resolved.IsLevelShapeActive = payload.LevelShapeEnabled || !shapes.empty();

    const float step = reader.Override(&Row::LevelSizePerAttemptModifier).value_or(payload.LevelSizePerAttemptModifier);
    const int interval =
        reader.Override(&Row::LevelSizePerAttemptInterval).value_or(payload.LevelSizePerAttemptInterval);
    resolved.LevelSizePerAttemptModifier = step;
    resolved.LevelSizePerAttemptInterval = interval;
    // Without the switch, it takes both a step other than 0 and an interval above 0.
    resolved.IsPerAttemptLevelSizeWorkflowActive =
        payload.LevelSizePerAttemptEnabled || (!Math::Approximately(step, 0.f) && interval > 0);

    const auto size = reader.Value(&Row::LevelSize, payload.LevelSizeCurve);
    // The payload's limits bind an override too: with the default maximum, 20 becomes 10.
    resolved.LevelSize = payload.ClampLevelSize(size.value_or(payload.LevelSize));
    resolved.IsLevelSizeActive = payload.LevelSizeEnabled || resolved.IsPerAttemptLevelSizeWorkflowActive || size;
}

void ResolveBots(const LevelReader& reader, float botSumSizeModifier, DtsResolvedLevel& resolved) {
    const DifficultyTuningPayload& payload = reader.Payload;
    const auto cell = reader.Value(&Row::SpawnPos, payload.SpawnPosCurve);
    const auto bias = reader.Override(&Row::BotSpawnBias);
    // A curve can give a fraction, so 4.6 becomes cell 5.
    resolved.SpawnPos = std::clamp(cell ? Math::RoundToInt(*cell) : payload.SpawnPos, 0, LastSpawnCell);
    resolved.BotSpawnBias = bias.value_or(payload.BotSpawnBias);
    // A bias alone is enough to switch the group on, even with no cell set.
    resolved.IsSpawnPosActive = payload.SpawnPosEnabled || cell || bias;

    const auto density = reader.Value(&Row::BotDensity, payload.BotDensityCurve);
    resolved.BotDensity = density.value_or(payload.BotDensity);
    resolved.IsBotDensityActive = payload.BotDensityEnabled || density;

    const auto sum = reader.Value(&Row::BotSumSize, payload.BotSumSizeCurve);
    // The adaptive size passes over override and curve alike: the default 20 with a modifier of 5
    // gives 25, inside the limits of 10 and 50.
    resolved.BotSumSizePercent = payload.AdaptiveBotSumSizeEnabled ? payload.ClampBotSumSize(botSumSizeModifier)
                                                                   : sum.value_or(payload.BotSumSize);
    resolved.IsBotSumSizeActive = payload.BotSumSizeEnabled || payload.AdaptiveBotSumSizeEnabled || sum;

    resolved.DiffScoreAdd = reader.Value(&Row::DiffScoreAdd, payload.DiffScoreAddCurve).value_or(payload.DiffScoreAdd);
    resolved.MappingId = reader.Override(&Row::MappingId);
    // With ranges but no override this is true while the id stays empty.
    resolved.IsMappingActive = !resolved.MappingId.empty() || !payload.MappingRanges.empty();
}

} // namespace

// Only values change here: the flags stay as resolved, and no limits are applied.
void DtsResolvedLevel::Apply(const DtsDebugOverrides& overrides) {
    ShapeIndex = overrides.ShapeIndex.value_or(ShapeIndex);
    LevelSize = overrides.LevelSize.value_or(LevelSize);
    SpawnPos = overrides.SpawnPos.value_or(SpawnPos);
    BotDensity = overrides.BotDensity.value_or(BotDensity);
    BotSumSizePercent = overrides.BotSumSize.value_or(BotSumSizePercent);
    DiffScoreAdd = overrides.DiffScoreAdd.value_or(DiffScoreAdd);
}

DtsResolvedLevel DtsLevelResolver::Resolve(int level, const DifficultyTuningPayload& payload,
                                           float botSumSizeModifier) {
    DtsResolvedLevel resolved;
    ResolveArena({payload, level}, resolved);
    ResolveBots({payload, level}, botSumSizeModifier, resolved);
    return resolved;
}

} // namespace Corvel
