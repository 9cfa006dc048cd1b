#pragma once

#include "engine/object/Object.h"
#include "gameplay/territory/arena/OrganicLevelShapeModel.h"

namespace Corvel {

class WorldV3CountryModel;

/// Supplies organic outlines for arenas.
// TODO(gameplay/bots): everything but what territory calls
class DifficultyTuningLevelShapesHelper {
public:
    static bool IsAvailable() { return false; }
    static bool HasOverride() { return false; }
    static std::vector<Vector2> GetOrganicShapeByIndex(int /*index*/) { return {}; }
    static const OrganicLevelShapeModel* GetOrganicLevelShapeForCountry(const Handle<WorldV3CountryModel>&) {
        return nullptr;
    }
};

} // namespace Corvel
