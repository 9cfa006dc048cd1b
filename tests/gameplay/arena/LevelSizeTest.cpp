/*
 * Checks how a country's size, which may be absent, and the conquered count become the level's
 * scale factor.
 */
#include "gameplay/arena/levelsize/DefaultLevelSizeController.h"
#include "gameplay/match/config/ReducedLevelSizeConfig.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

// With fewer than 3 conquered, 17.255 gives 0.75, halfway between 0.25 and 1.25. Size 99 gives
// 1.25 at 2 conquered but 0.75 at 3.
TEST(LevelSizeTest, MapsTheCountrySizeOntoTheRangeThatApplies) {
    ReducedLevelSizeConfig config;
    config.IsLevelBasedFta = true;
    config.FirstTimeAppearance = 3;
    const struct {
        std::optional<float> size;
        int conquered;
        float factor;
    } cases[] = {{1.f, 0, 0.25f}, {17.255f, 2, 0.75f}, {99.f, 2, 1.25f}, {99.f, 3, 0.75f}, {std::nullopt, 0, 0.5f}};
    for (const auto& [size, conquered, factor] : cases) {
        EXPECT_NEAR(DefaultLevelSizeController::ScaleFactorFor(config, size, conquered), factor, 1e-5f);
    }

    config.UniformScale = true;
    EXPECT_EQ(DefaultLevelSizeController::ScaleFactorFor(config, std::nullopt, 0), 0.4f);
}

} // namespace

} // namespace Corvel
