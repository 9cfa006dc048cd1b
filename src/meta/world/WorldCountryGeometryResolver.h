#pragma once

#include "core/async/AsyncService.h"
#include "engine/math/Vector.h"

namespace Corvel {

class WorldV3CountryModel;

/// Reads the outlines of the countries' arenas, each when it is first needed.
class WorldCountryGeometryResolver final : public AsyncService {
public:
    void OnServiceInitialize() override {}

    /// Counter-clockwise around the origin, before the level's size is applied. Empty for no country.
    const std::vector<Vector2>& GetPoints(const Handle<WorldV3CountryModel>& country);
    Task<> PreloadAsync(Handle<WorldV3CountryModel> country, CancellationToken token);

    /// The baked files list coordinates as x, y, x, y.
    static std::vector<Vector2> ToPoints(std::span<const float> coordinates);

private:
    std::map<std::string, std::vector<Vector2>> _outlines;
};

} // namespace Corvel
