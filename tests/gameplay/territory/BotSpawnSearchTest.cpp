#include "gameplay/territory/zonemanager/BotSpawnSearch.h"

#include "engine/math/Random.h"
#include "features/FeatureTest.h"
#include "gameplay/territory/CountryOutlines.h"
#include "gameplay/territory/TerritoryScene.h"

namespace Corvel {
namespace {

class BotSpawnSearchTest : public FeatureTest {
protected:
    TerritoryScene _scene;
    PlaygroundView& _arena = *_scene.Arena;
};

// The map is kept from one outline and radius to the next, as a match keeps it from arena to arena: each answer must
// be the tests' own, on squares that the coast crosses, squares wholly far from it and the sea, and the squares' edges.
TEST_F(BotSpawnSearchTest, TheCoastMapAnswersAsTheTestsOfEachPointWould) {
    BotSpawnSearch::CoastMap coast;
    const std::vector<Shapes::Outline> outlines{
        Shapes::Box(-50, -50, 50, 50), {}, CountryOutline(3), CountryOutline(40), CountryOutline(91),
        Shapes::Box(100, 0, 140, 20)};
    Random::Seed(7);
    int accepted = 0;
    int refused = 0;
    for (const Shapes::Outline& outline : outlines) {
        _arena.GenerateNewLevel(outline);
        for (const float radius : {3.f, 4.5f, 3.f, 0.f}) {
            const Rect area = _arena.WallRect().Expanded(-radius);
            const auto expect = [&](Vector2 point) {
                const bool answer = BotSpawnSearch::IsCoastalStart(_arena, radius, point);
                (answer ? accepted : refused)++;
                ASSERT_EQ(coast.Accepts(_arena, radius, point), answer)
                    << "at " << point.x << ", " << point.y << " with radius " << radius;
            };
            for (int i = 0; i < 4000; ++i) {
                ASSERT_NO_FATAL_FAILURE(
                    expect({Random::Range(area.x, area.XMax()), Random::Range(area.y, area.YMax())}));
            }
            // Along the lines between squares, and the area's own edges.
            const float side = 2.f * radius;
            for (float x = area.x; side > 0.f && x <= area.XMax(); x += side) {
                for (int i = 0; i < 20; ++i) {
                    ASSERT_NO_FATAL_FAILURE(expect({x, Random::Range(area.y, area.YMax())}));
                }
            }
            ASSERT_NO_FATAL_FAILURE(expect(area.Max()));
        }
    }
    EXPECT_GT(accepted, 5000);
    EXPECT_GT(refused, 5000);
}

} // namespace
} // namespace Corvel
