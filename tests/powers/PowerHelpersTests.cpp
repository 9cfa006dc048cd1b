/*
 * Tests the helpers that powers share: a pool of reusable elements, the points of a wobbling line,
 * and the queries that let shields block or cut shapes. Pool elements and shields are real nodes,
 * so a frame is run after destroying them before their handles are checked or the next test
 * begins. The shield queries take no list of shields. They find whatever is open in the scene, so
 * a test must raise its shields and let them finish opening before it asks.
 */
#include "engine/math/Polygon.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "powers/effects/LineRendererVFX.h"
#include "powers/effects/PowerElementPool.h"
#include "powers/shield/ShieldedAreaHelpers.h"
#include "powers/shield/ShieldedAreaView.h"
#include "support/EngineTest.h"
#include "support/Shapes.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

class Element final : public Component {
public:
    // Matches the factory that the pool's Init takes, so it can be passed by name. The element is
    // added while the node is still a draft, and Wake then returns it.
    static Ref<Element> Build(Node& parent) {
        Draft root(parent, "Element");
        return root.Wake(root->Add<Element>());
    }
};

class PowerElementPoolTest : public EngineTest {
protected:
    Node& _parent = Scenes::Active().Root().CreateChild("Pool");
};

TEST_F(PowerElementPoolTest, ItHandsOutItsElementsOldestFreeFirstAndGrowsWhenAllAreOut) {
    PowerElementPool<Element> pool;
    int customized = 0;
    // Two elements are built up front, and the callback runs once for each element built,
    // including the one the pool adds later when both are out.
    pool.Init(Element::Build, 2, "Test", 3, [&](Element&) { ++customized; }, _parent);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(customized, 2);
    const Ref<Element> first = pool.Get();
    const Ref<Element> second = pool.Get();
    // Elements come out of the pool inactive; switching them on is left to the caller.
    EXPECT_FALSE(first->Owner().ActiveSelf());
    const Ref<Element> third = pool.Get();
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(customized, 3);
    // All three elements are out, so the one released here is the only candidate for the next Get.
    pool.Release(first);
    EXPECT_EQ(pool.Get(), first);

    const Ref<Element> stranger = Element::Build(_parent);
    // The pool refuses an element it did not build: the stranger joins no free list and is not
    // even switched off.
    pool.Release(stranger);
    EXPECT_EQ(pool.FreeCount(), 0);
    EXPECT_TRUE(stranger->Owner().ActiveSelf());
}

TEST_F(PowerElementPoolTest, DisposingDestroysTheElementsAndOnlyAContainerOfItsOwn) {
    PowerElementPool<Element> pool;
    pool.Init(Element::Build, 2, "Test", 3, {}, _parent);
    // The element is still handed out when the pool is disposed, and must be destroyed all the
    // same. A Handle is used because it can be tested for that afterwards.
    const Handle<Element> element = pool.Get();
    pool.Dispose();
    RunFrames(1);
    EXPECT_FALSE(element);
    EXPECT_TRUE(_parent.ActiveSelf());

    PowerElementPool<Element> own;
    // Without a parent argument the pool makes its own container, named from the label and the
    // number, and destroys it on disposal. The parent passed in above had to survive.
    own.Init(Element::Build, 1, "Own", 4);
    const Handle<Node> container = own.Parent();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->Name(), "Own_PoolContainer_4");
    own.Dispose();
    RunFrames(1);
    EXPECT_FALSE(container);
}

TEST(LineRendererVFX, ItWobblesAcrossTheLineOnTheGroundAndCollapsesWhenTheEndsMeet) {
    std::vector<Vector3> points;
    LineRendererVFX::ComputePoints({0.f, 0.f, 0.f}, {12.f, 0.f, 0.f}, 0.2f, 12, 0.f, points);
    ASSERT_EQ(points.size(), 13u);
    EXPECT_FLOAT_EQ(points.front().x, 0.f);
    EXPECT_FLOAT_EQ(points.back().x, 12.f);
    for (std::size_t index = 0; index < points.size(); ++index) {
        EXPECT_FLOAT_EQ(points[index].x, static_cast<float>(index));
        // Absolute values leave the side of the wobble open and fix its size: point 3 lies 0.2 *
        // sin(1.5), about 0.1995, off the line. Twelve segments need thirteen points, one per unit
        // of x.
        EXPECT_NEAR(std::abs(points[index].y), 0.2f * std::abs(std::sin(0.5f * static_cast<float>(index))), 1e-5f);
        EXPECT_FLOAT_EQ(points[index].z, 0.f);
    }
    // The vector still holds the points of the first call, so the loop also fails if any of them
    // is left in it.
    LineRendererVFX::ComputePoints({1.f, 2.f, 0.f}, {1.f, 2.f, 0.f}, 0.2f, 4, 3.f, points);
    for (const Vector3& point : points) {
        EXPECT_EQ(point, Vector3(1.f, 2.f, 0.f));
    }
}

class ShieldedAreaTest : public EngineTest {
protected:
    // Shields left in the scene would be found by the next test's queries, so they are destroyed
    // here and given a frame to go. A test may already have lost a view, hence the check.
    ~ShieldedAreaTest() override {
        for (const Handle<ShieldedAreaView>& view : _views) {
            if (view) {
                Destroy(view->Owner());
            }
        }
        RunFrames(1);
    }

    /// An open shield of that owner.
    Handle<ShieldedAreaView> Raise(int ownerId, Vector2 center, float radius) {
        const Handle<ShieldedAreaView> view = ShieldedAreaView::Build(Scenes::Active().Root());
        view->Setup(nullptr, radius, nullptr);
        view->LastOwnerId = ownerId;
        view->SetPosition(ToVector3(center));
        // This merely starts the opening. Callers must run the clock past OpenSeconds before the
        // shield protects or cuts anything.
        view->Activate(true);
        _views.push_back(view);
        return view;
    }

    std::vector<Handle<ShieldedAreaView>> _views;
};

TEST_F(ShieldedAreaTest, AShieldProtectsOnlyOnceOpenAndStopsAtOnceWhenClosed) {
    const Handle<ShieldedAreaView> shield = Raise(7, {0.f, 0.f}, 5.f);
    EXPECT_FALSE(ShieldedAreaHelpers::IsInShieldedArea({0.f, 0.f, 0.f}));
    RunSeconds(ShieldedAreaView::OpenSeconds + 0.05f);
    EXPECT_TRUE(ShieldedAreaHelpers::IsInShieldedArea({0.f, 0.f, 0.f}));
    EXPECT_TRUE(ShieldedAreaHelpers::IsInShieldedArea({4.9f, 0.f, 0.f}));
    // The rim itself is outside.
    EXPECT_FALSE(ShieldedAreaHelpers::IsInShieldedArea({5.f, 0.f, 0.f}));
    shield->Activate(false);
    EXPECT_FALSE(shield->IsPointInside({0.f, 0.f, 0.f}));
    EXPECT_FALSE(ShieldedAreaHelpers::IsInShieldedArea({0.f, 0.f, 0.f}));
}

TEST_F(ShieldedAreaTest, OtherOwnersShieldsAreCutOutOfAShapeThatReachesThem) {
    Raise(7, {6.f, 0.f}, 3.f);
    Raise(2, {-6.f, 0.f}, 3.f);
    RunSeconds(0.3f);
    const std::vector<Vector2> square = Shapes::Box(-5.f, -5.f, 5.f, 5.f);
    std::vector<Vector2> cut;
    // Both shields reach one side of the square from x = 3 or x = -3 outward. The 2 is the shape's
    // owner, whose own shield must not cut it.
    ASSERT_TRUE(ShieldedAreaHelpers::CutShieldedAreasFromShape({0.f, 0.f, 0.f}, 5.f, square, 2, cut));
    EXPECT_GE(PolygonSignedArea(cut), 0.0);
    // The bite of owner 7's shield is gone; owner 2's own shield is left in.
    EXPECT_FALSE(PolygonContains(cut, {4.f, 0.f}));
    EXPECT_TRUE(PolygonContains(cut, {-4.f, 0.f}));
    EXPECT_TRUE(PolygonContains(cut, {0.f, 0.f}));

    const std::vector<Vector2> far = Shapes::Box(30.f, 30.f, 32.f, 32.f);
    // The single point is a marker: when nothing is cut, the call returns false and must leave the
    // output as it was.
    std::vector<Vector2> untouched{{1.f, 1.f}};
    EXPECT_FALSE(ShieldedAreaHelpers::CutShieldedAreasFromShape({31.f, 31.f, 0.f}, 1.f, far, 2, untouched));
    EXPECT_EQ(untouched.size(), 1u);
}

TEST_F(ShieldedAreaTest, AShapeStartedInsideAShieldCutsThroughIt) {
    Raise(7, {0.f, 0.f}, 3.f);
    RunSeconds(0.3f);
    std::vector<Vector2> cut;
    // The shape starts at the centre of a foreign shield that lies wholly within the square, and
    // still nothing is cut.
    EXPECT_FALSE(ShieldedAreaHelpers::CutShieldedAreasFromShape({0.f, 0.f, 0.f}, 4.f, Shapes::Box(-4.f, -4.f, 4.f, 4.f),
                                                                2, cut));
}

TEST_F(ShieldedAreaTest, ARayMeetsTheNearestRimAhead) {
    Raise(7, {10.f, 0.f}, 2.f);
    RunSeconds(0.3f);
    const auto [hit, normal] = ShieldedAreaHelpers::GetCollisionPoints({0.f, 0.f}, {1.f, 0.f}, 1.f);
    // Out of reach of the 1-unit test radius, so nothing is hit from here.
    EXPECT_EQ(hit, Vector2(0.f, 0.f));
    const auto [near, fromCenter] = ShieldedAreaHelpers::GetCollisionPoints({7.5f, 0.f}, {1.f, 0.f}, 1.f);
    EXPECT_NEAR(near.x, 8.f, 0.02f);
    // The second vector runs from the shield's centre to the hit and is not normalized: 8 - 10 =
    // -2.
    EXPECT_NEAR(fromCenter.x, -2.f, 0.02f);
    // From inside, the ray meets the rim on its way out, 2 units away, although the test radius is
    // 1.
    const auto [inside, _] = ShieldedAreaHelpers::GetCollisionPoints({10.f, 0.f}, {0.f, 1.f}, 1.f);
    EXPECT_NEAR(inside.y, 2.f, 0.02f);
}

} // namespace

} // namespace Corvel
