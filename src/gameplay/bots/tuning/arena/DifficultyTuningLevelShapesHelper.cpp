/*
 * Reads outlines from the organic catalogue and pairs one with a country's own land for the arena.
 * Without an override, the pair takes the catalogue's first shape.
 */
#include "gameplay/bots/tuning/arena/DifficultyTuningLevelShapesHelper.h"

#include "core/services/ServiceController.h"
#include "gameplay/bots/tuning/arena/CustomShapeData.h"
#include "meta/world/WorldCountryGeometryResolver.h"

namespace Corvel {

bool DifficultyTuningLevelShapesHelper::IsAvailable() {
    return CustomShapeData::OrganicShapes().ShapeCount() > 0;
}

std::vector<Vector2> DifficultyTuningLevelShapesHelper::GetOrganicShapeByIndex(int index) {
    const PointSpan shape = CustomShapeData::OrganicShapes().GetCustomShapeByIndex(index);
    return {shape.begin(), shape.end()};
}

OrganicLevelShapeModel
DifficultyTuningLevelShapesHelper::GetOrganicLevelShapeForCountry(const Handle<WorldV3CountryModel>& country) {
    const PointSpan land = ServiceController::Get<WorldCountryGeometryResolver>()->GetPoints(country);
    const PointSpan organic = CustomShapeData::OrganicShapes().GetCustomShapeByIndex(_overrideShapeIndex.value_or(0));
    // Fewer than three points enclose nothing, so each outline stands in for the other; if both
    // are that short, the model gets no usable polygon.
    return {organic.size() >= 3 ? organic : land, land.size() >= 3 ? land : organic};
}

} // namespace Corvel
