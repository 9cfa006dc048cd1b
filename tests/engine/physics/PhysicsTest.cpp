#include "engine/physics/Physics.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/world/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "support/EngineTest.h"
#include "support/Shapes.h"

#include <array>

namespace Corvel {
namespace {

constexpr float Step = 0.035f;

class PhysicsTest : public EngineTest {
protected:
    static PhysicsBody& Ball(Vector2 position, BodyType type = BodyType::Dynamic) {
        Node& node = Node::Create("Ball");
        node.SetPosition2D(position);
        node.Add<CircleCollider>().SetRadius(0.75f);
        PhysicsBody& body = node.Add<PhysicsBody>();
        body.Type = type;
        return body;
    }

    static Collider& ColliderOf(PhysicsBody& body) { return *body.Owner().Get<Collider>(); }

    static PolygonCollider& Filled(const Shapes::Outline& outline, bool isTrigger) {
        auto& collider = Node::Create("Polygon").Add<PolygonCollider>();
        collider.SetTrigger(isTrigger);
        collider.SetPath(0, outline);
        return collider;
    }

    static PolygonCollider& Arena(const Shapes::Outline& outline) {
        auto& walls = Filled(Shapes::Box(-200, -200, 200, 200), /*isTrigger=*/false);
        walls.SetPath(1, outline);
        return walls;
    }

    static EdgeCollider& Line(const Shapes::Outline& points, float radius, bool isTrigger) {
        auto& collider = Node::Create("Line").Add<EdgeCollider>();
        collider.SetTrigger(isTrigger);
        collider.SetEdgeRadius(radius);
        collider.SetPoints(points);
        return collider;
    }

    static void Drive(PhysicsBody& body, Vector2 velocity, int steps) {
        for (int i = 0; i < steps; ++i) {
            body.Velocity = velocity;
            Physics::Simulate(Step);
        }
    }

    /// Drives the ball from the left through the origin, where the tests put what it may pass.
    static bool PassesOrigin(PhysicsBody& ball) {
        ball.Owner().SetPosition2D({-3, 0});
        Drive(ball, {10, 0}, 20);
        return ball.Owner().Position().x > 0.f;
    }

    /// Asks `search`, gathered over `area`, about circles on a lattice within it, each as its own search would answer,
    /// and counts the answers no and yes.
    static void AskAsOwnSearches(Physics::OverlapArea& search, const Extent& area, LayerMask mask, float radius,
                                 float spacing, std::array<int, 2>& answers) {
        search.Gather(area, mask);
        for (float x = area.Min.x + radius; x <= area.Max.x - radius; x += spacing) {
            for (float y = area.Min.y + radius; y <= area.Max.y - radius; y += spacing) {
                const bool any = Physics::AnyOverlapsCircle({x, y}, radius, mask);
                ASSERT_EQ(search.AnyOverlapsCircle({x, y}, radius), any) << x << " " << y << " " << mask;
                ++answers[any ? 1 : 0];
            }
        }
    }

    /// Writes [ = ] for a trigger's enter, stay and exit, and < > for a collision's.
    void Listen(ContactSource& source) {
        source.TriggerEntered.Subscribe([this](auto) { _events += '['; });
        source.TriggerStayed.Subscribe([this](auto) { _events += '='; });
        source.TriggerExited.Subscribe([this](auto) { _events += ']'; });
        source.CollisionEntered.Subscribe([this](auto) { _events += '<'; });
        source.CollisionExited.Subscribe([this](auto) { _events += '>'; });
    }

    std::string _events;
};

TEST_F(PhysicsTest, ABodySlidesAlongAWallOfManyJointsAtFullSpeedInOneContact) {
    Shapes::Outline wall;
    for (float x = -5.f; x < 100.f; x += 0.4f) {
        wall.push_back({x, 0.f});
    }
    Line(wall, 0.05f, /*isTrigger=*/false);
    PhysicsBody& ball = Ball({0, 1});
    Listen(ball);

    Drive(ball, {10, -10}, 100);
    EXPECT_NEAR(ball.Owner().Position().x, 35.f, 0.05f);
    EXPECT_NEAR(ball.Owner().Position().y, 0.8f, 0.05f);
    EXPECT_NEAR(ball.Velocity.y, 0.f, 0.01f);
    Drive(ball, {0, 10}, 2);
    EXPECT_EQ(_events, "<>");
}

TEST_F(PhysicsTest, FastCrowdsStayInARoughArenaAndReplayExactly) {
    const auto play = [] {
        RandomStream random(7);
        const auto outline = Shapes::Coast(random, 25.f, 200, 0.05f);
        Arena(outline);
        std::vector<PhysicsBody*> balls(14);
        std::ranges::generate(balls, [&] { return &Ball(random.InsideUnitCircle() * 8.f); });
        std::vector<Vector2> track;
        for (int step = 0; step < 400; ++step) {
            for (PhysicsBody* ball : balls) {
                ball->Velocity = step % 25 == 0 ? random.OnUnitCircle() * 90.f : ball->Velocity;
            }
            Physics::Simulate(Step);
            for (PhysicsBody* ball : balls) {
                track.push_back(ball->Owner().Position2D());
            }
        }
        EXPECT_TRUE(std::ranges::all_of(track, [&](Vector2 point) { return PolygonContains(outline, point); }));
        Engine::Shutdown();
        return track;
    };
    EXPECT_TRUE(play() == play());
}

TEST_F(PhysicsTest, ABodyPutInsideAWallComesOut) {
    Arena(Shapes::Box(-10, -10, 10, 10));
    PhysicsBody& ball = Ball({14, 0});
    Drive(ball, {}, 1);
    EXPECT_NEAR(ball.Owner().Position().x, 9.25f, 0.06f);
}

TEST_F(PhysicsTest, AMovingGrowingRingPushesBodiesAside) {
    Shapes::Outline ring = Shapes::Blob({}, 1.f, 32);
    ring.push_back(ring.front());
    Node& shield = Line(ring, 0.2f, /*isTrigger=*/false).Owner();
    PhysicsBody& ball = Ball({4, 0});
    for (float size = 1.f; size <= 5.f; size += 0.1f) {
        shield.SetLocalScale(size);
        shield.SetPosition2D({size * 0.5f, 0});
        Drive(ball, {}, 1);
    }
    EXPECT_GT(Distance(ball.Owner().Position2D(), shield.Position2D()), 5.5f);
}

// A turning wall keeps its edges while nothing presses on it, and is built again while something does: either way a
// body meets it where it faces now.
TEST_F(PhysicsTest, ATurningWallStopsABodyWhereverItFaces) {
    for (const float degreesPerStep : {3.f, 25.f}) {
        Engine::Shutdown();
        auto& bar = Node::Create("Bar").Add<BoxCollider>();
        bar.SetSize({6.f, 0.5f});
        PhysicsBody& ball = Ball({0.5f, 5.f});
        float closest = std::numeric_limits<float>::max();
        for (int step = 0; step < 80; ++step) {
            const float degrees = degreesPerStep * static_cast<float>(step);
            bar.Owner().SetEulerAngles({0.f, 0.f, degrees});
            Drive(ball, {0.f, -6.f}, 1);
            // The ball's distance from the bar, in the bar's own frame.
            const float radians = -degrees * Math::Deg2Rad;
            const Vector2 at = ball.Owner().Position2D();
            const Vector2 local{at.x * std::cos(radians) - at.y * std::sin(radians),
                                at.x * std::sin(radians) + at.y * std::cos(radians)};
            const float distance =
                Magnitude(Vector2(std::max(std::abs(local.x) - 3.f, 0.f), std::max(std::abs(local.y) - 0.25f, 0.f)));
            closest = std::min(closest, distance);
            EXPECT_GE(distance, 0.75f - 0.06f) << degreesPerStep << " degrees a step, step " << step;
        }
        EXPECT_LT(closest, 0.8f) << "the ball never reached the bar";
    }
}

TEST_F(PhysicsTest, IgnoredPairsAndLayersPassUntilUndone) {
    auto& box = Node::Create("Box").Add<BoxCollider>();
    box.Owner().SetLayer(5);
    PhysicsBody& ball = Ball({});
    const auto passes = [&ball] { return PassesOrigin(ball); };
    EXPECT_FALSE(passes());
    box.IgnoreCollision(ColliderOf(ball));
    EXPECT_TRUE(passes());
    ColliderOf(ball).IgnoreCollision(box, false);
    EXPECT_FALSE(passes());
    Physics::IgnoreLayerCollision(5, 0);
    EXPECT_TRUE(passes());
    Physics::IgnoreLayerCollision(0, 5, false);
    EXPECT_FALSE(passes());
    ball.Type = BodyType::Kinematic;
    EXPECT_TRUE(passes());
}

// The solver does not pair two on layers that ignore each other, even side by side; so when the two may meet again, by
// a new layer for either or by the rule being lifted, it must pair them afresh.
TEST_F(PhysicsTest, SolidsThatLayersKeptApartMeetOnceTheirLayersMay) {
    struct Meeting {
        const char* Name;
        void (*Meet)(Collider& box, Collider& ball);
    };
    const std::array<Meeting, 3> meetings{{
        {"the box's layer", [](Collider& box, Collider&) { box.Owner().SetLayer(6); }},
        {"the ball's layer", [](Collider&, Collider& ball) { ball.Owner().SetLayer(1); }},
        {"the rule", [](Collider&, Collider&) { Physics::IgnoreLayerCollision(0, 5, false); }},
    }};
    Physics::IgnoreLayerCollision(5, 0);
    for (std::size_t i = 0; i < meetings.size(); ++i) {
        const float row = 10.f * static_cast<float>(i);
        auto& box = Node::Create("Box").Add<BoxCollider>();
        box.Owner().SetLayer(5);
        box.Owner().SetPosition2D({0, row});
        // Near enough for their bounds to meet, with nothing between the shapes.
        PhysicsBody& ball = Ball({-1.5f, row});
        Drive(ball, {}, 3);
        meetings[i].Meet(box, ColliderOf(ball));
        float farthest = -1.5f;
        for (int step = 0; step < 10; ++step) {
            Drive(ball, {10, 0}, 1);
            farthest = std::max(farthest, ball.Owner().Position().x);
        }
        EXPECT_LT(farthest, -1.2f) << meetings[i].Name;
    }
}

// The solver never pairs them, so a plain ignore and its undoing around one must change nothing, and another wall
// beside it must still stop the ball.
TEST_F(PhysicsTest, APairIgnoredForGoodPassesWhateverElseIsIgnored) {
    auto& box = Node::Create("Box").Add<BoxCollider>();
    box.SetEnabled(false);
    PhysicsBody& ball = Ball({-3, 0});
    Listen(ball);
    box.IgnoreCollisionForGood(ColliderOf(ball));
    box.SetEnabled(true);
    const auto passes = [&ball] { return PassesOrigin(ball); };
    EXPECT_TRUE(passes());
    box.IgnoreCollision(ColliderOf(ball));
    ColliderOf(ball).IgnoreCollision(box, false);
    EXPECT_TRUE(ColliderOf(ball).IgnoresForGood(box));
    EXPECT_TRUE(passes());
    EXPECT_EQ(_events, "");

    auto& other = Node::Create("Other").Add<BoxCollider>();
    other.Owner().SetPosition2D({-1, 0});
    EXPECT_FALSE(passes());
    EXPECT_EQ(_events, "<");
}

TEST_F(PhysicsTest, AConcaveTriggerKeepsItsContactWhenItsOutlineIsReplaced) {
    auto& zone = Filled({{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}}, true);
    PhysicsBody& ball = Ball({15, 20}, BodyType::Kinematic);
    Listen(ball);
    Drive(ball, {}, 1);
    EXPECT_EQ(_events, "");

    ball.Owner().SetPosition2D({5, 20});
    Drive(ball, {}, 1);
    zone.SetPath(0, Shapes::Blob({5, 20}, 9.f, 400, 7, 0.3f));
    Drive(ball, {}, 1);
    zone.SetPath(0, {});
    Drive(ball, {}, 2);
    EXPECT_EQ(_events, "[=]");
}

// Two shapes meet where either holds any one of the other's outlines whole, the first or a later one, and not where an
// outline lies in a hole.
TEST_F(PhysicsTest, AShapeMeetsOneThatHoldsAnyOfItsOutlinesWhole) {
    const auto filled = [](std::initializer_list<Shapes::Outline> outlines) {
        ColliderShape shape;
        for (const Shapes::Outline& outline : outlines) {
            shape.AddOutline(outline);
        }
        return shape;
    };
    const ColliderShape ring = filled({Shapes::Box(-10, -10, 10, 10), Shapes::Box(-6, -6, 6, 6)});
    const Shapes::Outline far = Shapes::Box(40, 40, 42, 42);
    const struct {
        ColliderShape Other;
        bool Meets;
    } cases[] = {
        {filled({far, Shapes::Box(7, -1, 8, 1)}), true},
        {filled({far, Shapes::Box(50, 50, 52, 52), Shapes::Box(-8, 7, -7, 8)}), true},
        {filled({far, Shapes::Box(-1, -1, 1, 1)}), false},
        {filled({Shapes::Box(-1, -1, 1, 1), far}), false},
        {filled({Shapes::Box(-30, -30, 30, 30)}), true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ring.Overlaps(cases[i].Other, 0.f), cases[i].Meets) << i;
        EXPECT_EQ(cases[i].Other.Overlaps(ring, 0.f), cases[i].Meets) << i;
    }
    ColliderShape dot;
    dot.SetCircle({0, 8}, 0.5f);
    EXPECT_TRUE(ring.Overlaps(dot, 0.f));
    dot.MoveCircle({0, 0}, 0.5f);
    EXPECT_FALSE(ring.Overlaps(dot, 0.f));
}

// A point overlaps a filled shape inside it and on each of its outlines, also on the upper and right edges that the
// even-odd rule leaves out, whether the shape answers from its links' boxes or, once it has been asked a few times,
// from the links at the point's height.
TEST_F(PhysicsTest, APointOverlapsAFilledShapeOnItsOutlinesToo) {
    Shapes::Outline stairs{{0, 0}};
    for (int step = 1; step <= 20; ++step) {
        stairs.push_back({static_cast<float>(step), static_cast<float>(step - 1)});
        stairs.push_back({static_cast<float>(step), static_cast<float>(step)});
    }
    stairs.push_back({0, 20});
    for (const Shapes::Outline& outline : {stairs, Shapes::Blob({3, -2}, 9.f, 400, 5, 0.3f)}) {
        const auto fresh = [&outline](Vector2 point) {
            ColliderShape shape;
            shape.AddOutline(outline);
            return shape.OverlapsCircle(point, 0.f);
        };
        ColliderShape asked;
        asked.AddOutline(outline);
        for (int i = 0; i < 3; ++i) {
            asked.OverlapsCircle(outline[0], 0.f);
        }
        const Extent extent = asked.GetExtent().Grown(1.f);
        for (float x = extent.Min.x; x <= extent.Max.x; x += 0.5f) {
            for (float y = extent.Min.y; y <= extent.Max.y; y += 0.5f) {
                EXPECT_EQ(asked.OverlapsCircle({x, y}, 0.f), fresh({x, y})) << x << ", " << y;
            }
        }
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Vector2 next = outline[(i + 1) % outline.size()];
            EXPECT_TRUE(asked.OverlapsCircle(outline[i], 0.f)) << i;
            EXPECT_EQ(asked.OverlapsCircle((outline[i] + next) * 0.5f, 0.f), fresh((outline[i] + next) * 0.5f)) << i;
        }
    }
}

// The world keeps what it reads of a collider in each step beside the collider's other state: a switch between solid
// and trigger, a new radius and a new parent of an enabled collider count from the next step, as they would for one
// enabled afresh.
TEST_F(PhysicsTest, AnEnabledCollidersChangesCountFromTheNextStep) {
    CircleCollider& post = Node::Create("Post").Add<CircleCollider>();
    post.SetRadius(0.5f);
    Listen(post);
    PhysicsBody& ball = Ball({-3, 0});
    EXPECT_FALSE(PassesOrigin(ball));
    post.SetTrigger(true);
    EXPECT_TRUE(PassesOrigin(ball));
    post.SetTrigger(false);
    post.SetRadius(2.f);
    EXPECT_FALSE(PassesOrigin(ball));
    EXPECT_NEAR(ball.Owner().Position().x, -2.75f, 0.1f);
    // Carried off by a body that is not simulated, it leaves the world.
    Node& carrier = Node::Create("Carrier");
    carrier.Add<PhysicsBody>().SetSimulated(false);
    post.Owner().SetParent(&carrier, /*keepWorldPose=*/true);
    EXPECT_TRUE(PassesOrigin(ball));
    EXPECT_EQ(_events, "<>[=======]<>");
}

TEST_F(PhysicsTest, ATriggerGrowingFromNothingMeetsAKinematicTrail) {
    Line({{-9, 3}, {0, 3}, {9, 3}}, 0.5f, /*isTrigger=*/true).Owner().Add<PhysicsBody>().Type = BodyType::Kinematic;
    PhysicsBody& blast = Ball({}, BodyType::Kinematic);
    ColliderOf(blast).SetTrigger(true);
    Listen(ColliderOf(blast));
    for (const float scale : {0.f, 3.f, 3.5f, 4.f, 0.f}) {
        blast.Owner().SetLocalScale(scale);
        Drive(blast, {}, 1);
        _events += '.';
    }
    EXPECT_EQ(_events, "..[.=.].");
}

// Nothing stops a kinematic body, however slowly it goes, and one at rest is left where it stands.
TEST_F(PhysicsTest, AKinematicBodyGoesByItsVelocityAlone) {
    PhysicsBody& ball = Ball({1, 2}, BodyType::Kinematic);
    Filled(Shapes::Box(2, 1, 4, 3), /*isTrigger=*/false);
    for (const Vector2 velocity :
         {Vector2(1e-3f, 0), Vector2(40, -1e-4f), Vector2(0, 3), Vector2(0, 0), Vector2(-0.f, 0)}) {
        const Vector2 from = ball.Owner().Position2D();
        const std::uint32_t version = ball.Owner().TransformVersion();
        Drive(ball, velocity, 1);
        EXPECT_EQ(ball.Owner().Position2D(), from + velocity * Step) << velocity.x;
        EXPECT_EQ(ball.Owner().TransformVersion() == version, velocity == Vector2()) << velocity.x;
    }
}

TEST_F(PhysicsTest, HandlersMayDestroyEitherSideOrThrow) {
    const Handle<Node> first = Filled(Shapes::Box(-1, -1, 1, 1), true).Owner();
    const Handle<Node> second = Filled(Shapes::Box(-2, -2, 2, 2), true).Owner();
    PhysicsBody& ball = Ball({});
    Listen(ball);
    ball.TriggerEntered.Subscribe([&](auto) {
        DestroyImmediate(first);
        DestroyImmediate(second);
        throw std::runtime_error("from a handler");
    });
    ball.TriggerExited.Subscribe([&](const Handle<Collider>& other) {
        EXPECT_FALSE(other);
        DestroyImmediate(ball.Owner());
    });
    RunSeconds(0.2f);
    EXPECT_EQ(_events, "[]");
    EXPECT_TRUE(TakeError("from a handler"));
}

// Contacts are looked for only while somebody listens: one heard again is entered afresh, whether its listener came
// later, went with its owner, or a collider came under a body that was listened to all along.
TEST_F(PhysicsTest, AContactIsHeardFromTheStepThatSomebodyListens) {
    Filled(Shapes::Box(-5, -5, 5, 5), /*isTrigger=*/true);
    PhysicsBody& ball = Ball({}, BodyType::Kinematic);
    const auto listenFrom = [&](Node& owner) {
        ball.TriggerEntered.Subscribe(&owner, [this](auto) { _events += '['; });
        ball.TriggerStayed.Subscribe(&owner, [this](auto) { _events += '='; });
    };
    const auto steps = [&](int count) {
        Drive(ball, {}, count);
        _events += '.';
    };
    steps(2);
    Node& first = Node::Create("First");
    listenFrom(first);
    steps(2);
    DestroyImmediate(&first);
    steps(2);
    Node& second = Node::Create("Second");
    listenFrom(second);
    steps(1);
    // The body hears a collider that comes under it, with no new subscription anywhere.
    Node& loose = Node::Create("Loose");
    loose.SetPosition2D({3, 0});
    loose.Add<CircleCollider>().SetTrigger(true);
    steps(1);
    loose.SetParent(&ball.Owner());
    steps(1);
    EXPECT_EQ(_events, ".[=..[.=.=[.");
}

TEST_F(PhysicsTest, QueriesSeeTriggersAndFollowTheirMask) {
    auto& zone = Filled(Shapes::Box(10, -5, 20, 5), /*isTrigger=*/true);
    auto& trail = Line({{5, -5}, {5, 5}}, 0.5f, /*isTrigger=*/true);
    trail.Owner().SetLayer(7);

    const auto hit = Physics::CircleCast({}, 1.f, {2, 0}, 30.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Target, &trail);
    EXPECT_FLOAT_EQ(hit->Distance, 3.5f);
    EXPECT_FLOAT_EQ(hit->Point.x, 4.5f);
    CastHit hits[4];
    ASSERT_EQ(Physics::RaycastAll({}, {1, 0}, Math::Infinity, hits, LayerBit(0)).size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].Distance, 10.f);
    EXPECT_TRUE(Physics::RaycastAll({}, {1, 0}, 4.f, hits).empty());
    ASSERT_EQ(Physics::RaycastAll({}, {1, 0}, 30.f, hits).size(), 2u);
    EXPECT_EQ(hits[1].Target, &zone);
    EXPECT_EQ(Physics::RaycastAll({15, 0}, {}, 1.f, hits).size(), 1u);

    Collider* found[1];
    EXPECT_EQ(Physics::OverlapCircle({8, 0}, 3.f, found).size(), 1u);
    EXPECT_EQ(trail.ClosestPoint({0, 1}), Vector2(4.5f, 1.f));
    EXPECT_EQ(zone.ClosestPoint({12, 1}), Vector2(12, 1));

    trail.Owner().Add<PhysicsBody>().SetSimulated(false);
    EXPECT_FALSE(Physics::AnyOverlapsCircle({5, 0}, 1.f));
}

TEST_F(PhysicsTest, ACastAnswersTheNearestHitAndOfEquallyNearOnesTheOlderCollider) {
    auto& older = Filled(Shapes::Box(10, -1, 12, 1), /*isTrigger=*/true);
    auto& younger = Filled(Shapes::Box(10, -1, 12, 1), /*isTrigger=*/true);
    auto& nearer = Line({{6, -3}, {6, 3}}, 0.f, /*isTrigger=*/true);
    auto& further = Line({{20, -3}, {20, 3}}, 0.f, /*isTrigger=*/true);

    EXPECT_EQ(Physics::CircleCast({}, 0.5f, {1, 0}, 30.f)->Target, &nearer);
    nearer.Owner().SetActive(false);
    const auto hit = Physics::CircleCast({}, 0.5f, {1, 0}, 30.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Target, &older);
    EXPECT_FLOAT_EQ(hit->Distance, 9.5f);
    CastHit hits[2];
    const auto two = Physics::RaycastAll({30, 0}, {-1, 0}, 30.f, hits);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].Target, &further);
    EXPECT_EQ(two[1].Target, &older);
    EXPECT_EQ(Physics::RaycastAll({11, 0}, {0, 1}, 30.f, std::span(hits).first(1))[0].Target, &older);
    EXPECT_TRUE(Physics::RaycastAll({11, 0}, {0, 1}, 30.f, std::span(hits).first(0)).empty());
    (void)younger;
}

// A sync brings up to date only the colliders that changed; every query must answer as if it had looked at them all.
TEST_F(PhysicsTest, QueriesBetweenChangesAnswerAsIfEveryColliderWereLookedAt) {
    const auto play = [] {
        Node& carrier = Node::Create("Carrier");
        auto& a = Node::Create("a").Add<CircleCollider>();
        auto& b = carrier.CreateChild("b").Add<CircleCollider>();
        b.Owner().SetLocalPosition({5, 0, 0});
        EdgeCollider& c = Line({{-3, 2}, {3, 2}}, 0.2f, /*isTrigger=*/true);
        c.Owner().SetName("c");

        std::vector<std::string> answers;
        const auto ask = [&answers] {
            Collider* found[4];
            std::string names;
            for (const Collider* collider : Physics::OverlapCircle({}, 1.f, found)) {
                names += collider->Owner().Name();
            }
            answers.push_back(names);
        };
        const std::function<void()> changes[] = {
            [] {},
            [&] { a.Owner().SetPosition2D({10, 0}); },
            [] { Physics::SyncTransforms(); },
            // A change of shape sees every node that has moved meanwhile.
            [&] {
                carrier.SetPosition2D({-5, 0});
                c.SetEdgeRadius(2.5f);
            },
            [&] { b.SetEnabled(false); },
            [&] { b.SetEnabled(true); },
            [&] { b.SetRadius(0.f); },
            [&] { DestroyImmediate(&c.Owner()); },
            [&] { a.Owner().SetParent(&carrier, /*keepWorldPose=*/false); },
            [] { Physics::SyncTransforms(); },
            [&] {
                b.SetRadius(0.5f);
                carrier.Add<PhysicsBody>().SetSimulated(false);
            },
            [&] { carrier.Get<PhysicsBody>()->SetSimulated(true); },
            [&] { carrier.SetLocalScale(0.f); },
            [] { Physics::SyncTransforms(); },
        };
        for (const auto& change : changes) {
            change();
            ask();
        }
        // Takes `a` along.
        DestroyImmediate(&carrier);
        return answers;
    };
    PhysicsWorld::SyncsEveryCollider = true;
    const std::vector<std::string> reference = play();
    PhysicsWorld::SyncsEveryCollider = false;
    EXPECT_EQ(play(), reference);
    EXPECT_EQ(reference,
              (std::vector<std::string>{"a", "a", "", "bc", "c", "cb", "cb", "b", "b", "b", "", "b", "b", ""}));
}

// A sync refreshes only the colliders that changed: those whose node, or a node above it, moved since the last sync,
// and those whose shape or body changed. Moves below and above, reads of a world matrix between two moves, new shapes,
// parents and activity, between queries of some layers: every answer is the one that a refresh of every collider gives.
TEST_F(PhysicsTest, ASyncOfTheChangedAnswersAsARefreshOfEveryCollider) {
    const auto play = [] {
        RandomStream random(7);
        Node& world = Node::Create("World");
        std::vector<Node*> nodes;
        std::vector<CircleCollider*> circles;
        for (int i = 0; i < 24; ++i) {
            Node& node =
                i < 4 ? world.CreateChild("") : nodes[static_cast<std::size_t>(random.Range(0, i))]->CreateChild("");
            node.SetName(std::to_string(i));
            node.SetLocalPosition({random.Range(-4.f, 4.f), random.Range(-4.f, 4.f), 0.f});
            node.SetLayer(i % 3);
            nodes.push_back(&node);
            if (i % 4 != 0) {
                circles.push_back(&node.Add<CircleCollider>());
                circles.back()->SetRadius(random.Range(0.2f, 1.5f));
            }
        }
        std::string answers;
        for (int turn = 0; turn < 600; ++turn) {
            Node& node = *nodes[static_cast<std::size_t>(random.Range(0, std::ssize(nodes)))];
            switch (random.Range(0, 9)) {
            case 0:
            case 1:
                node.SetLocalPosition({random.Range(-6.f, 6.f), random.Range(-6.f, 6.f), 0.f});
                break;
            case 2:
                node.SetLocalEulerAngles({0.f, 0.f, random.Range(0.f, 360.f)});
                break;
            case 3:
                // Works the matrix out, so that the next move marks it stale again.
                (void)node.WorldMatrix();
                break;
            case 4:
                circles[static_cast<std::size_t>(random.Range(0, std::ssize(circles)))]->SetRadius(
                    random.Range(0.f, 2.f));
                break;
            case 5:
                Physics::SyncTransforms();
                break;
            case 6:
                if (&node != nodes[0] && !nodes[0]->IsWithin(node)) {
                    node.SetParent(nodes[0], /*keepWorldPose=*/random.Range(0, 2) == 0);
                }
                break;
            case 7:
                node.SetActive(!node.ActiveSelf());
                break;
            default:
                break;
            }
            const LayerMask mask = random.Range(0, 2) == 0 ? AllLayers : LayerBit(random.Range(0, 3));
            Collider* found[32];
            for (const Collider* collider :
                 Physics::OverlapCircle({random.Range(-8.f, 8.f), random.Range(-8.f, 8.f)}, 3.f, found, mask)) {
                answers += collider->Owner().Name() + " ";
            }
            answers += "|";
            if (turn % 50 == 0) {
                Physics::Simulate(Step);
            }
        }
        DestroyImmediate(&world);
        return answers;
    };
    PhysicsWorld::SyncsEveryCollider = true;
    const std::string reference = play();
    PhysicsWorld::SyncsEveryCollider = false;
    EXPECT_EQ(play(), reference);
    EXPECT_GT(std::ranges::count(reference, ' '), 300);
}

// A sync brings up to date only the layers that its query asks for: a collider on another layer is found where it stood
// when a query first asked for its layer.
TEST_F(PhysicsTest, AQueryBringsItsOwnLayersUpToDate) {
    const auto play = [] {
        auto& a = Node::Create("a").Add<CircleCollider>();
        auto& b = Node::Create("b").Add<CircleCollider>();
        b.Owner().SetLayer(1);
        std::string answers;
        const auto ask = [&answers](Vector2 at, LayerMask mask) {
            Collider* found[2];
            for (const Collider* collider : Physics::OverlapCircle(at, 0.5f, found, mask)) {
                answers += collider->Owner().Name();
            }
            answers += '.';
        };
        ask({}, AllLayers);
        a.Owner().SetPosition2D({10, 0});
        b.Owner().SetPosition2D({10, 0});
        Physics::SyncTransforms();
        ask({10, 0}, LayerBit(0));
        b.Owner().SetPosition2D({20, 0});
        ask({10, 0}, LayerBit(1));
        ask({20, 0}, AllLayers);
        a.Owner().SetPosition2D({});
        ask({}, AllLayers);
        Physics::SyncTransforms();
        ask({}, LayerBit(1));
        ask({}, LayerBit(0));
        DestroyImmediate(&a.Owner());
        DestroyImmediate(&b.Owner());
        return answers;
    };
    PhysicsWorld::SyncsEveryCollider = true;
    const std::string reference = play();
    PhysicsWorld::SyncsEveryCollider = false;
    EXPECT_EQ(play(), reference);
    EXPECT_EQ(reference, "ab.a..b...a.");
}

// A collider belongs to the body above it, which only a new parent changes; one under a body that is not simulated is
// out of the world.
TEST_F(PhysicsTest, AColliderTakesTheBodyOfEachNewParent) {
    Node& carrier = Node::Create("Carrier");
    carrier.Add<PhysicsBody>().SetSimulated(false);
    Node& holder = Node::Create("Holder");
    auto& circle = holder.CreateChild("Circle").Add<CircleCollider>();
    const auto isFound = [] {
        Physics::SyncTransforms();
        Collider* found[1];
        return !Physics::OverlapCircle({}, 1.f, found).empty();
    };
    EXPECT_TRUE(isFound());
    holder.SetParent(&carrier);
    EXPECT_FALSE(isFound());
    circle.Owner().SetParent(nullptr);
    EXPECT_TRUE(isFound());
    circle.Owner().SetParent(&holder);
    EXPECT_FALSE(isFound());
}

// A circle that only moves is moved in place, not built again: it must be the circle that would be built where it is.
TEST_F(PhysicsTest, AMovedCircleIsTheOneBuiltWhereItStands) {
    Node& carrier = Node::Create("Carrier");
    auto& moved = carrier.CreateChild("Moved").Add<CircleCollider>();
    moved.SetOffset({0.5f, 0.25f});
    const auto describe = [](const ColliderShape& shape) {
        std::vector<float> numbers{shape.Radius(), static_cast<float>(shape.Links().size())};
        for (const OutlineIndex::Link& link : shape.Links()) {
            numbers.insert(numbers.end(), {link.Start.x, link.Start.y, link.End.x, link.End.y});
        }
        if (!shape.IsEmpty()) {
            const Extent extent = shape.GetExtent();
            numbers.insert(numbers.end(), {extent.Min.x, extent.Min.y, extent.Max.x, extent.Max.y});
        }
        return numbers;
    };
    const std::function<void()> changes[] = {
        [&] { carrier.SetPosition2D({3.1f, 1.7f}); },
        [&] { carrier.SetLocalScale(2.f); },
        [&] { carrier.SetPosition2D({-4.3f, 2.9f}); },
        [&] { carrier.SetLocalScale({0.5f, 3.f, 1.f}); },
        [&] { carrier.SetLocalScale(0.f); },
        [&] { carrier.SetPosition2D({1, 1}); },
        [&] { carrier.SetLocalScale(1.f); },
        [&] {
            moved.SetRadius(1.5f);
            carrier.SetPosition2D({2, -2});
        },
        [&] { carrier.SetEulerAngles({0, 0, 30}); },
        [&] { carrier.SetPosition2D({0.3f, -7.1f}); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        moved.Shape();
        changes[i]();
        auto& built = carrier.CreateChild("Built").Add<CircleCollider>();
        built.SetOffset(moved.Offset());
        built.SetRadius(moved.Radius());
        EXPECT_EQ(describe(moved.Shape()), describe(built.Shape())) << "change " << i;
        EXPECT_EQ(moved.OverlapPoint(carrier.Position2D()), built.OverlapPoint(carrier.Position2D())) << i;
        DestroyImmediate(&built.Owner());
    }
    DestroyImmediate(&carrier);
}

// A collider asked again keeps its shape and its revision while nothing above it moved, also when something moved and
// came back, and follows every move of its node, of a parent and of its offset.
TEST_F(PhysicsTest, AShapeAskedAgainChangesOnlyWithWhatItStandsOn) {
    Node& carrier = Node::Create("Carrier");
    Node& node = carrier.CreateChild("Node");
    auto& circle = node.Add<CircleCollider>();
    circle.SetRadius(0.5f);
    const auto center = [&] { return circle.Shape().Links()[0].Start; };
    const auto revision = [&] {
        circle.Shape();
        return circle.ShapeRevision();
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        bool changesShape;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"moved and back",
         [&] {
             carrier.SetPosition2D({4, 4});
             carrier.WorldMatrix();
             carrier.SetPosition2D({});
         },
         false},
        {"parent moved", [&] { carrier.SetPosition2D({2, 1}); }, true},
        {"node moved", [&] { node.SetLocalPosition({1, 0, 0}); }, true},
        {"offset", [&] { circle.SetOffset({0, 3}); }, true},
        {"parent scaled", [&] { carrier.SetLocalScale(2.f); }, true},
        {"parent moved while scaled", [&] { carrier.SetPosition2D({-3, 0}); }, true},
    };
    for (const Case& test : cases) {
        const std::uint64_t before = revision();
        test.change();
        EXPECT_EQ(revision() != before, test.changesShape) << test.name;
        const Vector2 expected = ToVector2(node.TransformPoint(ToVector3(circle.Offset())));
        EXPECT_EQ(center(), expected) << test.name;
        EXPECT_FLOAT_EQ(circle.Shape().Radius(), 0.5f * carrier.LocalScale().x) << test.name;
    }
    DestroyImmediate(&carrier);
}

// One search of an area answers for each circle within it as the circle's own search would, also for colliders that
// only reach into the area's edge, and on the mask's layers only.
TEST_F(PhysicsTest, AnAreaSearchAnswersForEachCircleInItAsItsOwnSearch) {
    for (int x = -6; x <= 6; ++x) {
        for (int y = -6; y <= 6; ++y) {
            auto& dot = Node::Create("Dot").Add<CircleCollider>();
            dot.SetRadius(0.2f);
            dot.Owner().SetPosition2D({static_cast<float>(x), static_cast<float>(y)});
            dot.Owner().SetLayer((x + y) & 1);
        }
    }
    // A thick line that runs just beyond the first area's top, and a filled blob across the first two.
    Shapes::Outline line;
    for (float x = -8.f; x <= 8.f; x += 0.25f) {
        line.push_back({x, 0.85f + 0.02f * x});
    }
    Line(line, 0.25f, /*isTrigger=*/false);
    Filled(Shapes::Blob({0.5f, 2.5f}, 1.6f, 100, 5, 0.3f), /*isTrigger=*/false);
    const Extent areas[] = {{{-2.85f, -1.15f}, {2.85f, 0.65f}}, {{0.1f, 0.1f}, {0.9f, 4.9f}}, {{-7, -7}, {-5.5f, 7}}};
    std::array<int, 2> answers{};
    for (const Extent& area : areas) {
        for (const LayerMask mask : {LayerBit(0), AllLayers}) {
            Physics::OverlapArea search;
            ASSERT_NO_FATAL_FAILURE(AskAsOwnSearches(search, area, mask, 0.3f, 0.05f, answers));
        }
    }
    EXPECT_GT(answers[1], 100);
}

// Areas that no link comes near, within the walls and in the hole that they leave, beside a blob and across a corner
// of its extent, asked of one search in turn.
TEST_F(PhysicsTest, AnAreaThatNoLinkComesNearHasOneAnswerForEachCircleInIt) {
    Arena(Shapes::Blob({}, 40.f, 120, 5, 0.3f));
    Filled(Shapes::Blob({120, 100}, 30.f, 150, 3, 0.3f), /*isTrigger=*/false).Owner().SetLayer(1);
    const Extent areas[] = {{{-8, -8}, {8, 8}},       {{-120, -90}, {-60, 90}}, {{40, 55}, {70, 145}},
                            {{150, 135}, {165, 150}}, {{-8, -8}, {8, 8}},       {{-60, -8}, {-10, 8}}};
    Physics::OverlapArea search;
    std::array<int, 2> answers{};
    for (const Extent& area : areas) {
        for (const LayerMask mask : {LayerBit(0), LayerBit(1), AllLayers}) {
            ASSERT_NO_FATAL_FAILURE(AskAsOwnSearches(search, area, mask, 0.5f, 1.5f, answers));
        }
    }
    EXPECT_GT(answers[0], 500);
    EXPECT_GT(answers[1], 500);
}

// The broad phase only narrows down what the exact tests look at; it must never leave out what they would accept, nor
// may a step's sync of what it moved leave any collider out. The field lies on a grid of quarters, so that many shapes
// meet exactly, and solids lie just within the contact skin.
TEST_F(PhysicsTest, TheBroadPhaseAnswersAsIfEveryColliderWereOffered) {
    const auto play = [this] {
        RandomStream random(41);
        const auto quarter = [&random](int from, int to) {
            return static_cast<float>(random.Range(from * 4, to * 4)) / 4;
        };
        const auto spot = [&] { return Vector2(quarter(-20, 20), quarter(-20, 20)); };
        std::vector<PhysicsBody*> balls;
        std::vector<Node*> made;
        for (int i = 0; i < 60; ++i) {
            const Vector2 at = spot();
            Collider* collider = nullptr;
            switch (i % 5) {
            case 0:
                balls.push_back(&Ball(at, i % 2 == 0 ? BodyType::Dynamic : BodyType::Kinematic));
                collider = &ColliderOf(*balls.back());
                // A collider below the body's node, which the body carries along.
                if (i % 3 == 0) {
                    auto& rider = balls.back()->Owner().CreateChild("Rider").Add<CircleCollider>();
                    rider.Owner().SetLocalPosition({1.5f, 0.f, 0.f});
                    rider.SetRadius(0.25f);
                    rider.Owner().SetName(std::to_string(i) + "r");
                }
                break;
            case 1:
                collider = &Line({at, at + spot() * 0.25f, at + spot() * 0.5f}, quarter(0, 1), /*isTrigger=*/true);
                break;
            case 2:
                // Some as large as a zone late in a match, and one that the broad phase keeps in its short list.
                collider = &Filled(
                    Shapes::Blob(at, quarter(1, 5) * (i % 4 == 2 ? 6.f : 1.f) * (i == 2 ? 8.f : 1.f), 9, 2, 0.3f),
                    /*isTrigger=*/true);
                break;
            case 3:
                collider = &Filled(Shapes::Box(at.x, at.y, at.x + quarter(1, 4), at.y + quarter(1, 4)), false);
                break;
            default:
                auto& dot = Node::Create("Dot").Add<CircleCollider>();
                dot.Owner().SetPosition2D(at);
                dot.SetRadius(quarter(0, 2));
                collider = &dot;
            }
            collider->Owner().SetName(std::to_string(i));
            collider->Owner().SetLayer(i % 4);
            Listen(*collider);
            made.push_back(&collider->Owner());
        }
        // A wall, and a ball as far from it as the contact skin and the exact test's tolerance reach.
        made.push_back(&Filled(Shapes::Box(30, 0, 31, 1), false).Owner());
        made.back()->SetName("wall");
        PhysicsBody& grazing = Ball({31.80005f, 0.5f});
        grazing.Owner().SetName("grazing");
        Listen(ColliderOf(grazing));
        made.push_back(&grazing.Owner());

        std::vector<std::string> answers;
        const auto name = [](const Collider* collider) { return collider->Owner().Name() + " "; };
        for (int query = 0; query < 400; ++query) {
            const Vector2 from = spot();
            const Vector2 direction = random.OnUnitCircle() * quarter(0, 2);
            const float reach = query % 50 == 0 ? 1000.f : quarter(0, 12);
            const LayerMask mask = query % 3 == 0 ? AllLayers : LayerBit(query % 4) | LayerBit((query + 1) % 4);
            std::string answer;
            CastHit hits[64];
            const std::span<CastHit> all = Physics::RaycastAll(from, direction, reach, hits, mask);
            for (const CastHit& hit : all) {
                answer += fmt::format("{}{:.5f} ", name(hit.Target), hit.Distance);
            }
            // A full buffer passes over what cannot come before its last hit: the nearest few are the same.
            for (const std::size_t room : {1u, 3u}) {
                CastHit nearest[3];
                const std::span<CastHit> few =
                    Physics::RaycastAll(from, direction, reach, std::span(nearest).first(room), mask);
                EXPECT_EQ(few.size(), std::min(room, all.size())) << "query " << query;
                for (std::size_t i = 0; i < std::min(few.size(), all.size()); ++i) {
                    EXPECT_EQ(few[i].Target, all[i].Target) << "query " << query;
                    EXPECT_EQ(few[i].Distance, all[i].Distance) << "query " << query;
                }
            }
            if (const auto hit = Physics::CircleCast(from, reach / 8, direction, reach, mask)) {
                answer += fmt::format("| {}{:.5f} {:.5f} ", name(hit->Target), hit->Point.x, hit->Point.y);
            }
            Collider* found[64];
            answer += "|";
            for (const Collider* collider : Physics::OverlapCircle(from, reach / 4, found, mask)) {
                answer += name(collider);
            }
            answers.push_back(answer + (Physics::AnyOverlapsCircle(from, 0.f, mask) ? "any" : "none"));
            if (query % 20 == 0) {
                // Across cells, out of the world and back.
                made[static_cast<std::size_t>(query / 20 % 12 * 5 + 4)]->SetPosition2D(spot() * 3.f);
                made[static_cast<std::size_t>(query / 20 % 12 * 5 + 1)]->SetActive(query / 20 % 2 == 0);
                // A zone or a box that shifts a little, most often within the cells that it reaches into.
                Node& shifted = *made[static_cast<std::size_t>(query / 20 % 12 * 5 + 2)];
                shifted.SetPosition2D(shifted.Position2D() + Vector2(0.75f, -0.5f));
                for (PhysicsBody* ball : balls) {
                    ball->Velocity = random.OnUnitCircle() * 20.f;
                }
                Physics::Simulate(Step);
                answers.push_back(std::exchange(_events, {}));
                for (PhysicsBody* ball : balls) {
                    answers.back() +=
                        fmt::format(" {:.4f},{:.4f}", ball->Owner().Position().x, ball->Owner().Position().y);
                }
            }
        }
        for (Node* node : made) {
            DestroyImmediate(node);
        }
        return answers;
    };
    PhysicsWorld::OffersEveryCollider = true;
    PhysicsWorld::SyncsEveryCollider = true;
    const std::vector<std::string> reference = play();
    PhysicsWorld::OffersEveryCollider = false;
    PhysicsWorld::SyncsEveryCollider = false;
    const std::vector<std::string> answers = play();
    ASSERT_EQ(answers.size(), reference.size());
    for (std::size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i], reference[i]) << "answer " << i;
    }
    const auto isEmpty = [](const std::string& answer) { return answer == "|none"; };
    EXPECT_LT(std::ranges::count_if(reference, isEmpty), std::ssize(reference) / 2);
}

TEST_F(PhysicsTest, InterpolationMovesEvenlyBetweenStepsAndYieldsToTeleports) {
    Time::SetFixedStep(Step);
    PhysicsBody& ball = Ball({});
    ball.Interpolate = true;
    ball.Velocity = {12, 0};
    RunFrames(6);
    for (int frame = 0; frame < 30; ++frame) {
        const float before = ball.Owner().Position().x;
        RunFrames();
        ASSERT_NEAR(ball.Owner().Position().x - before, 12.f * FrameSeconds, 1e-3f);
    }
    ball.Owner().SetPosition2D({-50, 3});
    RunFrames(3);
    EXPECT_NEAR(ball.Owner().Position().x, -49.7f, 0.31f);

    Physics::SetSimulationMode(SimulationMode::Script);
    RunFrames(6);
    const Vector3 resting = ball.Owner().Position();
    RunFrames(6);
    EXPECT_EQ(ball.Owner().Position(), resting);
}

} // namespace
} // namespace Corvel
