#include "engine/render/Frustum.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace Corvel {
namespace {

// A view 4 wide and 2 high from 0.5 to 10 along z. Each box lies beyond one plane by a known distance, or across one,
// so that every plane is asked on its own.
TEST(FrustumTest, ABoxIsOutOnlyWhollyBeyondAPlaneAndMeasuredFromTheFarthest) {
    const Frustum frustum(glm::orthoLH_NO(-2.f, 2.f, -1.f, 1.f, 0.5f, 10.f));
    struct Case {
        Vector3 center;
        bool seen;
        float distance;
    };
    const Case cases[] = {
        {{0.f, 0.f, 5.f}, true, 0.f},     {{3.f, 0.f, 5.f}, false, 0.9f},   {{-3.f, 0.f, 5.f}, false, 0.9f},
        {{0.f, 1.5f, 5.f}, false, 0.4f},  {{0.f, -1.5f, 5.f}, false, 0.4f}, {{0.f, 0.f, 0.1f}, false, 0.3f},
        {{0.f, 0.f, 11.f}, false, 0.9f},  {{2.f, 0.f, 5.f}, true, 0.f},     {{0.f, -1.f, 10.f}, true, 0.f},
        {{4.f, 2.5f, 12.f}, false, 1.9f},
    };
    for (const Case& each : cases) {
        const Bounds box = Bounds::FromCenter(each.center, Vector3(0.2f));
        EXPECT_EQ(frustum.Intersects(box), each.seen) << each.center.x << ' ' << each.center.y << ' ' << each.center.z;
        EXPECT_NEAR(frustum.DistanceOutside(box), each.distance, 1e-4f)
            << each.center.x << ' ' << each.center.y << ' ' << each.center.z;
    }
}

} // namespace
} // namespace Corvel
