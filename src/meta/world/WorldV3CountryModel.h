#pragma once

#include "engine/data/Fields.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"

namespace Corvel {

class Sprite;

enum class Continent { NorthAmerica, SouthAmerica, Europe, Africa, Asia, Oceania };

std::string ContinentName(Continent continent);

/// A row of assets/world/countries.json.
struct CountryDefinition {
    std::string code;
    Continent continent = Continent::NorthAmerica;
    float boundsSizeMagnitude = 0.f;
    float normalizeMultiplier = 1.f;
    std::vector<float> mapPosition;

    CORVEL_FIELDS(code, continent, boundsSizeMagnitude, normalizeMultiplier, mapPosition)
};

/// A country of the world map. Everybody shares the one instance, so handles to it can be compared.
class WorldV3CountryModel final : public Object, public CountryDefinition {
public:
    explicit WorldV3CountryModel(CountryDefinition definition) : CountryDefinition(std::move(definition)) {}

    std::string LocalizedName() const;
    std::string DisplayName() const { return LocalizedName(); }
    /// Empty for a country without one.
    Ref<Sprite> RectangleFlag() const;
    /// A point on its mainland, in map units.
    Vector2 MapPoint() const { return {mapPosition.at(0), mapPosition.at(1)}; }
};

using CountryList = std::vector<Handle<WorldV3CountryModel>>;

} // namespace Corvel
