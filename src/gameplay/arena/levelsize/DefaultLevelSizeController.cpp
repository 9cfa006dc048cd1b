/*
 * Maps the size of the country being played onto a configured range of scale factors.
 * GetScaleFactor gathers the inputs, and ScaleFactorFor works from its arguments alone. A uniform
 * scale overrides everything else, and the fixed fallback applies when there is no country.
 */
#include "gameplay/arena/levelsize/DefaultLevelSizeController.h"

#include "core/services/ServiceController.h"
#include "engine/math/Scalar.h"
#include "features/FeatureManager.h"
#include "gameplay/match/config/ReducedLevelSizeConfig.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldDataModel.h"
#include "meta/world/WorldV3CountryModel.h"

namespace Corvel {

namespace {

constexpr float SmallestCountrySize = 1.76f;
constexpr float LargestCountrySize = 32.75f;
constexpr float ScaleWithoutCountry = 0.5f;

} // namespace

float DefaultLevelSizeController::ScaleFactorFor(const ReducedLevelSizeConfig& config, std::optional<float> countrySize,
                                                 int countriesConquered) {
    if (config.UniformScale) {
        return config.UniformMultiplier;
    }
    if (!countrySize) {
        return ScaleWithoutCountry;
    }
    // A size of 17.255 lies halfway between the two limits, so a range from 0.4 to 0.8 would give
    // 0.6.
    const float share = Math::InverseLerp(SmallestCountrySize, LargestCountrySize, *countrySize);
    // The threshold itself counts: with a FirstTimeAppearance of 3, the level range starts at
    // three conquered countries, not at the fourth.
    if (config.IsLevelBasedFta && countriesConquered >= config.FirstTimeAppearance) {
        return Math::Lerp(config.LevelRangeMultiplierMin, config.LevelRangeMultiplierMax, share);
    }
    return Math::Lerp(config.RangeMultiplierMin, config.RangeMultiplierMax, share);
}

float DefaultLevelSizeController::GetScaleFactor() const {
    std::optional<float> countrySize;
    // Without a world or a current country the size stays empty, which is not the same as a size
    // of zero.
    const auto world = ServiceController::TryGet<WorldController>();
    if (world && world->CurrentPlayerPlayingCountry()) {
        countrySize = world->CurrentPlayerPlayingCountry()->boundsSizeMagnitude;
    }
    return ScaleFactorFor(FeatureManager::Configuration().ReducedLevelSize.Config(), countrySize,
                          WorldDataModel().TotalCountriesConqueredCount());
}

} // namespace Corvel
