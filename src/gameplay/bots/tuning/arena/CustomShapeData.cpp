/*
 * Loads two catalogues of outlines from JSON assets and hands out shapes from them, by index or at
 * random. Both live in one holder kept until shutdown. Lookup by index changes nothing, while a
 * random pick stores its index in the catalogue, so callers that share the irregular one also
 * share the memory of the last pick.
 */
#include "gameplay/bots/tuning/arena/CustomShapeData.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/JsonSerializer.h"
#include "engine/math/Random.h"
#include "engine/runtime/UntilShutdown.h"
#include "gameplay/territory/geometry/MathUtils.h"

namespace Corvel {
namespace {

struct DifficultyTuningShapeReferences {
    CustomShapeData Organic = JsonSerializer::LoadAsset<CustomShapeData>("world/organic-arenas.json");
    CustomShapeData Irregular = JsonSerializer::LoadAsset<CustomShapeData>("world/start-zones.json");
};

} // namespace

const CustomShapeData& CustomShapeData::OrganicShapes() {
    return Engine::UntilShutdown<DifficultyTuningShapeReferences>().Organic;
}

CustomShapeData& CustomShapeData::IrregularShapes() {
    return Engine::UntilShutdown<DifficultyTuningShapeReferences>().Irregular;
}

PointSpan CustomShapeData::GetCustomShapeByIndex(int index) const {
    const int count = ShapeCount();
    // Adding the count keeps a negative index in range: with 5 shapes, -1 gives 4 and 7 gives 2.
    return count > 0 ? PointSpan(circularShapes[(index % count + count) % count].Points) : PointSpan();
}

PointSpan CustomShapeData::PickAtRandom() {
    if (circularShapes.empty()) {
        VandorLogger::LogError("CustomShapeData: No shapes found for CustomShapeType PaintCircle",
                               LogCategory::CustomShapes);
        return {};
    }
    // A step of 1 to count - 1 from the last pick never lands on it again; the first pick may be any.
    const int count = ShapeCount();
    _lastUsedIndex = _lastUsedIndex < 0 ? Random::Range(0, count) : (_lastUsedIndex + Random::Range(1, count)) % count;
    return circularShapes[_lastUsedIndex].Points;
}

std::vector<Vector2> CustomShapeData::GetShapePointsForTargetArea(Vector2 center, float targetArea) {
    const PointSpan shape = PickAtRandom();
    const float area = MathUtils::GetPolygonSurface(shape);
    std::vector<Vector2> points;
    // An outline without area would divide by zero below, so the result stays empty.
    if (area > 0.f && targetArea > 0.f) {
        // Area grows with the square of length: going from 100 to 400 takes a factor of 2.
        CustomShapeUtils::ScaleAndRotatePointsNonAlloc(shape, std::sqrt(targetArea / area), center, points);
    }
    return points;
}

} // namespace Corvel
