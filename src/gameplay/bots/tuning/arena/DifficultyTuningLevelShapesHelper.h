#pragma once

#include "engine/object/Object.h"
#include "gameplay/territory/arena/OrganicLevelShapeModel.h"

#include <optional>

namespace Corvel {

class WorldV3CountryModel;

/// Supplies organic outlines for arenas.
class DifficultyTuningLevelShapesHelper {
public:
    static bool IsAvailable();
    /// An organic outline takes the place of the country's.
    static bool HasOverride() { return _overrideShapeIndex.has_value(); }
    static void SetShapeIndexOverride(std::optional<int> index) { _overrideShapeIndex = index; }

    /// The index wraps around.
    static std::vector<Vector2> GetOrganicShapeByIndex(int index);
    /// That of the override, as large as the country.
    static OrganicLevelShapeModel GetOrganicLevelShapeForCountry(const Handle<WorldV3CountryModel>& country);

private:
    static inline std::optional<int> _overrideShapeIndex;
};

} // namespace Corvel
