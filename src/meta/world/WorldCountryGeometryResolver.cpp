/*
 * Caches arena outlines by country code, and preloading simply runs the same lookup early.
 */
#include "meta/world/WorldCountryGeometryResolver.h"

#include "engine/data/JsonSerializer.h"
#include "meta/world/WorldV3CountryModel.h"

namespace Corvel {

const std::vector<Vector2>& WorldCountryGeometryResolver::GetPoints(const Handle<WorldV3CountryModel>& country) {
    // A missing key gets an empty outline, which marks it as not read yet. References into a
    // std::map survive later insertions, so returned outlines stay valid.
    std::vector<Vector2>& outline = _outlines[country ? country->code : ""];
    if (country && outline.empty()) {
        outline = ToPoints(JsonSerializer::LoadAsset<std::vector<float>>("world/arenas/" + country->code + ".json"));
    }
    return outline;
}

Task<> WorldCountryGeometryResolver::PreloadAsync(Handle<WorldV3CountryModel> country, CancellationToken token) {
    token.ThrowIfCancelled();
    GetPoints(country);
    co_return;
}

std::vector<Vector2> WorldCountryGeometryResolver::ToPoints(std::span<const float> coordinates) {
    std::vector<Vector2> points;
    points.reserve(coordinates.size() / 2);
    // An odd last number is dropped: five coordinates give two points.
    for (std::size_t i = 0; i + 1 < coordinates.size(); i += 2) {
        points.emplace_back(coordinates[i], coordinates[i + 1]);
    }
    return points;
}

} // namespace Corvel
