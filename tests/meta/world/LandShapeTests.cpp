#include "engine/math/Polygon.h"
#include "meta/world/map/LandShape.h"

#include <gtest/gtest.h>

namespace Corvel {
namespace {

/// A 10 x 4 block whose top is a saw of teeth `tooth` high, two to a unit.
std::vector<Vector2> SawtoothBlock(float tooth) {
    std::vector<Vector2> outline{{0.f, 0.f}, {10.f, 0.f}};
    for (float x = 10.f; x > 0.f; x -= 0.5f) {
        outline.push_back({x, 4.f});
        outline.push_back({x - 0.25f, 4.f + tooth});
    }
    outline.push_back({0.f, 4.f});
    return outline;
}

TEST(LandShape, ThinningDropsOnlyTheBendsUnderItsTolerance) {
    const LandShape land(SawtoothBlock(0.05f));
    const LandShape thinned = land.Thinned(0.1f);
    EXPECT_EQ(thinned.Outline().size(), 4u);
    EXPECT_NEAR(PolygonSignedArea(thinned.Outline()), PolygonSignedArea(land.Outline()), 1.f);

    EXPECT_EQ(land.Thinned(0.01f).Outline().size(), land.Outline().size());
    // What thinning would turn into a line stays as it is.
    const LandShape islet(std::vector<Vector2>{{0.f, 0.f}, {0.05f, 0.f}, {0.05f, 0.05f}, {0.f, 0.05f}});
    EXPECT_EQ(islet.Thinned(1.f).Outline(), islet.Outline());
}

} // namespace
} // namespace Corvel
