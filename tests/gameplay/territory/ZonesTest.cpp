/*
 * Puts zones into a territory scene and checks what they answer about points, trails and
 * neighbours, and what is drawn of them. A zone's outline and the queries on it change at once,
 * inside GenerateZoneMesh, CleanUp or Init, while its picture follows in later frames; that is why
 * the geometry tests ask straight away and the drawing tests call RunFrames first. The shade,
 * border and walls depend in addition on whether a camera sees the zone. The remaining tests cover
 * enter and exit events, the opening inflation, an extra material pass and the shared counter of
 * render queues.
 */
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "features/FeatureTest.h"
#include "gameplay/GameLayers.h"
#include "gameplay/territory/TerritoryScene.h"
#include "gameplay/territory/geometry/ZoneUtils.h"
#include "gameplay/territory/zones/ZoneMeshBuildScheduler.h"
#include "gameplay/territory/zones/look/ZoneCreationShadowRenderQueue.h"
#include "gameplay/territory/zones/look/ZoneView.h"
#include "gameplay/territory/zones/registry/ZoneStatusHandler.h"
#include "gameplay/vfx/zones/SmoothZoneBorderView.h"
#include "gameplay/vfx/zones/ZoneCreationController.h"
#include "gameplay/vfx/zones/ZoneWallsView.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using Shapes::Box;
using testing::ElementsAre;

class ZonesTest : public FeatureTest {
protected:
    // Tells an out-of-date mesh by its vertex count alone, one vertex for each outline point. It
    // can therefore tell apart only outlines with different numbers of points, such as a
    // four-cornered box and the blob that replaces it.
    static bool IsDrawnAsItIs(const Zone& zone) {
        return zone.ZoneRenderer()->GetMesh()->VertexCount() == static_cast<int>(zone.ZonePoints().size());
    }

    // GoogleTest builds a new fixture for each test, so owner ids can be used again from one test
    // to the next.
    TerritoryScene _scene;
};

TEST_F(ZonesTest, IsClippedToTheArenaAndForgetsEverythingInThePool) {
    Zone& zone = _scene.AddZone(2, Box(40, 0, 60, 10));
    // The box asked for is 20 by 10, an area of 200. The arena ends at x = 50 here and cuts away
    // half of it, so (45, 5) is inside and (55, 5) is not.
    EXPECT_NEAR(zone.MeshArea(), 100.f, 0.01f);
    EXPECT_EQ(_scene.Zones->GetZoneFromPoint({45, 5}), &zone);
    EXPECT_FALSE(zone.IsPointInside({55, 5}));

    // No frame runs between this and the checks, so the registry entry, the mesh and the occupied
    // place must all go within the call. The object itself outlives it and is used again by Init
    // below.
    zone.CleanUp();
    EXPECT_TRUE(zone.IsDestroyed());
    EXPECT_TRUE(_scene.Zones->GetZones().empty());
    EXPECT_FALSE(zone.ZoneRenderer()->GetMesh());
    EXPECT_FALSE(ZoneManager::IsPositionOccupied({45, 5}));

    zone.Init(Box(0, 0, 2, 2));
    EXPECT_FALSE(zone.IsDestroyed());
    EXPECT_TRUE(ZoneManager::IsPositionOccupied({1, 1}));
}

TEST_F(ZonesTest, AnyColliderButTheArenasTakesAPlaceWhereverItHasMoved) {
    _scene.AddZone(2, Box(0, 0, 2, 2));
    auto& head = Node::Create("Head").Add<CircleCollider>();
    head.SetRadius(1.f);
    head.Owner().SetLayer(GameLayers::PlayerHead);
    // With a radius of 1 the head covers x from 29 to 31 at this height.
    head.Owner().SetPosition2D({30, 5});
    EXPECT_TRUE(ZoneManager::IsPositionOccupied({1, 1}));
    EXPECT_TRUE(ZoneManager::IsPositionOccupied({30, 5}));

    head.Owner().SetPosition2D({50, 5});
    // No frame runs after the move, so the new position is handed to the physics explicitly before
    // it is asked.
    Physics::SyncTransforms();
    EXPECT_FALSE(ZoneManager::IsPositionOccupied({30, 5}));
    EXPECT_TRUE(ZoneManager::IsPositionOccupied({50, 5}));
    // This point is within the arena but 4 units short of the head's edge at x = 49, so an arena
    // collider that counted would make it occupied.
    EXPECT_FALSE(ZoneManager::IsPositionOccupied({45, 5}));
}

TEST_F(ZonesTest, RefusesASecondZoneOfOneOwner) {
    Zone& first = _scene.AddZone(2, Box(0, 0, 2, 2));
    // The two boxes lie apart, so the refusal can come only from the repeated owner id, and the
    // first zone must stay registered.
    _scene.AddZone(2, Box(5, 5, 7, 7));
    EXPECT_TRUE(TakeError("already registered zone: 2"));
    EXPECT_EQ(_scene.Zones->GetZoneForPlayer(2), &first);
}

// A loop's cut passes over the zones that this says it cannot reach.
TEST_F(ZonesTest, TouchesOnlyWhatItsOutlineReaches) {
    // An L shape: its bounding box runs from 0 to 10 on both axes, but the part beyond (4, 4) is
    // empty.
    const Zone& corner = _scene.AddZone(1, {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}});
    const struct {
        Shapes::Outline outline;
        bool touches;
    } cases[] = {
        {Box(6, 6, 9, 9), false},           // in the bend, within the box
        {Box(4.001f, 4.001f, 9, 9), false}, // a hair away
        {Box(10, 0, 12, 4), true},          // along a side
        {Box(4, 4, 9, 9), true},            // at the inner corner
        {Box(1, 1, 2, 2), true},            // within
        {Box(-5, -5, 20, 20), true},        // around
        {Box(2, 2, 20, 3), true},           // across
    };
    int owner = 2;
    for (const auto& [outline, touches] : cases) {
        const Zone& other = _scene.AddZone(owner++, outline);
        // IsIntersecting is the coarser question and says yes in all the cases, even for the two
        // boxes that lie in the empty bend. Touches has to tell those apart, and must give the
        // same answer from either side.
        EXPECT_TRUE(corner.IsIntersecting(other));
        // The owner was already advanced when the zone was added, so a failure in the first case
        // prints 3 and not 2.
        EXPECT_EQ(corner.Touches(other), touches) << owner;
        EXPECT_EQ(other.Touches(corner), touches) << owner;
    }
}

// A closing loop asks where its trail crosses the zone, which keeps its edges indexed until the outline changes, or
// reads its collider's index of them while that is the same.
TEST_F(ZonesTest, FindsWhereATrailCrossesTheOutlineItHasNow) {
    Zone& zone = _scene.AddZone(2, Box(0, 0, 10, 10));
    // The nearer end of the edge crossed, or none.
    const auto crossing = [&zone](Vector2 from, Vector2 to) -> std::optional<Vector2> {
        const int found = zone.FindCrossingZonePointIndex(from, to);
        // Compares the zone's own search with a plain search over its current points, so an index
        // of edges left over from an earlier outline shows up as a difference. A negative result
        // means that nothing is crossed.
        EXPECT_EQ(found, ZoneUtils::FindNearestZonePointIndexByCrossing(zone.ZonePoints(), from, to));
        return found < 0 ? std::nullopt : std::optional(zone.ZonePoints()[found]);
    };
    // Five fixed probes, asked again after each change: down through y = 0 at x = 2 and at x = 8,
    // left through x = 0 at y = 8, and two short steps to the right around x = 21 and x = 30.
    const auto corners = [&] {
        return std::vector{crossing({2, 1}, {2, -1}), crossing({8, 1}, {8, -1}), crossing({1, 8}, {-1, 8}),
                           crossing({20, 2}, {22, 2}), crossing({29, 2}, {31, 2})};
    };
    using Corner = std::optional<Vector2>;
    // The bottom edge is crossed at (8, 0), which is 2 from (10, 0) and 8 from (0, 0), so the
    // right corner wins. The last two probes lie outside the box and cross nothing.
    EXPECT_THAT(corners(), ElementsAre(Corner({0, 0}), Corner({10, 0}), Corner({0, 10}), std::nullopt, std::nullopt));

    zone.GenerateZoneMesh(Box(0, 0, 30, 10), /*checkOverflow=*/false);
    // The bottom edge now runs to x = 30, so the crossing at x = 8 is 22 from its right end and
    // (0, 0) becomes the nearer one. The step from 20 to 22 lies wholly inside, and the step from
    // 29 to 31 crosses the new right side next to (30, 0).
    EXPECT_THAT(corners(), ElementsAre(Corner({0, 0}), Corner({0, 0}), Corner({0, 10}), std::nullopt, Corner({30, 0})));

    zone.CleanUp();
    EXPECT_THAT(corners(), ElementsAre(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    zone.Init(Box(5, -5, 15, 5));
    // The step from (8, 1) to (8, -1) is now within the box, which spans y from -5 to 5. The next
    // probe crosses the left side at (5, 4), 1 from (5, 5) and 9 from (5, -5).
    EXPECT_EQ(crossing({8, 1}, {8, -1}), std::nullopt);
    EXPECT_EQ(crossing({4, 4}, {6, 4}), Corner({5, 5}));

    // Its collider follows the node about the world, while the edges searched stay those of its own points.
    zone.Owner().SetPosition2D({100, 0});
    EXPECT_EQ(crossing({8, 1}, {8, -1}), std::nullopt);
    EXPECT_EQ(crossing({4, 4}, {6, 4}), Corner({5, 5}));
    // With the node moved by 100 the collider's left side stands at x = 105. A trail across that
    // place must still find nothing, or the search would be reading world positions.
    EXPECT_EQ(crossing({104, 4}, {106, 4}), std::nullopt);
    zone.Owner().SetPosition2D({});
    EXPECT_EQ(crossing({4, 4}, {6, 4}), Corner({5, 5}));
}

TEST_F(ZonesTest, RedrawsTwoZonesAFrameTheLocalPlayersAndTheLatestFirst) {
    std::vector<Handle<Zone>> zones;
    for (const int ownerId : {1, 2, 3}) {
        zones.emplace_back(_scene.AddZone(ownerId, Box(0, 0, 2, 2)));
        // Changes the outline but leaves the box's mesh on show, so all three zones wait for a
        // redraw at once, more than one frame takes.
        zones.back()->GenerateZoneMesh(Shapes::Blob({}, 5.f, 20), /*checkOverflow=*/false);
    }
    const auto drawn = [&] {
        return std::vector{IsDrawnAsItIs(*zones[0]), IsDrawnAsItIs(*zones[1]), IsDrawnAsItIs(*zones[2])};
    };

    EXPECT_THAT(drawn(), ElementsAre(false, false, false));
    RunFrames();
    // Zone 1 is the local player's and zone 3 the latest, so they share the first frame and zone 2
    // waits for the second.
    EXPECT_THAT(drawn(), ElementsAre(true, false, true));
    RunFrames();
    EXPECT_THAT(drawn(), ElementsAre(true, true, true));

    // The delay grows with the distance: none at 2, one frame just past it, two at 12. At 50 it is
    // 5, and the huge last distance checks that it stays there.
    for (const auto& [distance, frames] : {std::pair{2.f, 0}, {2.1f, 1}, {12.f, 2}, {50.f, 5}, {1e30f, 5}}) {
        EXPECT_EQ(ZoneMeshBuildScheduler::GetAllowedDelayFrames(*zones[1], distance), frames) << distance;
    }
}

// The shade of a zone that no camera could see keeps its old picture, bounded as far as the sag could reach, and is
// sagged before it is first drawn.
class ZoneShadesTest : public FeatureTest {
protected:
    // Reads the vertices and not the mesh's bounds, because the tests below rely on the two
    // differing: the bounds may already allow for an outline that the vertices do not show yet. A
    // mesh without vertices gives -MaxFloat.
    static float ShadeTop(const Zone& zone) {
        const Mesh& shade = *zone.ShadowRenderer()->GetMesh();
        float top = -Math::MaxFloat;
        for (int vertex = 0; vertex < shade.VertexCount(); ++vertex) {
            top = std::max(top, shade.Position(vertex).y);
        }
        return top;
    }

    TerritoryScene _scene{/*cornerGaps=*/true};
};

TEST_F(ZoneShadesTest, AShadeNoCameraCouldSeeIsSaggedOnceOneCould) {
    const Handle<Node> eye = Node::Create("Eye");
    eye->SetPosition({0.f, 0.f, -10.f});
    eye->Add<Camera>().SetOrthographic(true);
    Zone& seen = _scene.AddZone(1, Box(-1, -1, 1, 1));
    // Far from the camera, which looks at the origin, so this zone's fill is drawn out of view
    // from the start.
    Zone& unseen = _scene.AddZone(2, Box(30, 30, 34, 34));
    RunFrames(2);
    ASSERT_TRUE(seen.ZoneRenderer()->IsVisible());
    ASSERT_FALSE(unseen.ZoneRenderer()->IsVisible());
    EXPECT_FLOAT_EQ(ShadeTop(seen), 1.f + ZoneCornerGapsController::ShadowVertexSagAmount);

    unseen.GenerateZoneMesh(Box(30, 30, 36, 36), /*checkOverflow=*/false);
    // The scheduler may put off a distant zone by up to 5 frames, so the wait is longer than that.
    // The assertion on the fill's bounds then makes sure that the new outline is shown before the
    // shade is judged.
    RunFrames(ZoneMeshBuildScheduler::MaxBuildsPerFrame + 5);
    ASSERT_EQ(unseen.ZoneRenderer()->GetMesh()->GetBounds().max.y, 36.f);
    EXPECT_FALSE(unseen.ShadowRenderer()->IsVisible());
    // The bounds reach as far as the sagged shade of the new outline would, so that a camera
    // coming near finds it, while the vertices still come from the old outline, whose top was 34.
    EXPECT_EQ(unseen.ShadowRenderer()->GetMesh()->GetBounds().max.y,
              36.f + ZoneCornerGapsController::ShadowVertexSagAmount);
    EXPECT_LT(ShadeTop(unseen), 36.f);

    // Unseen, it is shown once more; the border, the walls and the shade then follow the outline shown last.
    unseen.GenerateZoneMesh(Box(30, 30, 37, 37), /*checkOverflow=*/false);
    RunFrames(ZoneMeshBuildScheduler::MaxBuildsPerFrame + 5);
    ASSERT_EQ(unseen.ZoneRenderer()->GetMesh()->GetBounds().max.y, 37.f);
    // The search has to include inactive nodes, since the border and the walls are switched off
    // while the zone is unseen.
    const std::vector<Handle<ZoneEdgeView>> edges{
        unseen.Owner().GetInChildren<SmoothZoneBorderView>(Search::IncludeInactive),
        unseen.Owner().GetInChildren<ZoneWallsView>(Search::IncludeInactive)};
    for (const Handle<ZoneEdgeView>& edge : edges) {
        EXPECT_FALSE(edge->Owner().ActiveSelf());
    }

    eye->SetPosition({33.f, 33.f, -10.f});
    // One frame must do for the shade, which may not appear unsagged even once. Its top is
    // measured from 37, the last outline, while the border and the walls are given three frames
    // more.
    RunFrames(1);
    EXPECT_TRUE(unseen.ShadowRenderer()->IsVisible());
    EXPECT_FLOAT_EQ(ShadeTop(unseen), 37.f + ZoneCornerGapsController::ShadowVertexSagAmount);
    RunFrames(3);
    for (const Handle<ZoneEdgeView>& edge : edges) {
        ASSERT_TRUE(edge->Owner().ActiveSelf());
        const Mesh& strip = *edge->Owner().Get<MeshRenderer>()->GetMesh();
        float top = -Math::MaxFloat;
        for (int vertex = 0; vertex < strip.VertexCount(); ++vertex) {
            top = std::max(top, strip.Position(vertex).y);
        }
        EXPECT_FLOAT_EQ(top, 37.f);
    }
}

// A picture told to show nothing keeps neither its top and shade nor its border and walls, which come back with the
// next outline.
TEST_F(ZoneShadesTest, AClearedPictureShowsNothingUntilItsNextOutline) {
    const Handle<Node> eye = Node::Create("Eye");
    eye->SetPosition({0.f, 0.f, -10.f});
    eye->Add<Camera>().SetOrthographic(true);
    const Handle<Node> holder = Node::Create("Holder");
    const Ref<ZoneView> look = ZoneView::Build(*holder);
    // Half a side of 1 gives a box from -1 to 1 and bounds 2 wide around the origin, so the top of
    // the bounds equals the half passed in.
    const auto show = [&](float half) {
        return look->Show(Box(-half, -half, half, half), Bounds::FromCenter(Vector3(0.f), Vector3(2.f * half)));
    };
    const std::vector<Handle<ZoneEdgeView>> edges{holder->GetInChildren<SmoothZoneBorderView>(Search::IncludeInactive),
                                                  holder->GetInChildren<ZoneWallsView>(Search::IncludeInactive)};
    const auto edgesShown = [&] {
        return std::ranges::all_of(edges, [](const Handle<ZoneEdgeView>& edge) { return edge->Owner().ActiveSelf(); });
    };
    ASSERT_TRUE(show(1.f));
    RunFrames(3);
    ASSERT_TRUE(edgesShown());

    look->Clear();
    // Frames are run after the clearing so that edge work still pending from the first outline
    // would show if it switched the border or the walls on again.
    RunFrames(3);
    EXPECT_FALSE(look->Fill()->GetMesh());
    EXPECT_FALSE(look->Shade()->GetMesh());
    EXPECT_TRUE(
        std::ranges::none_of(edges, [](const Handle<ZoneEdgeView>& edge) { return edge->Owner().ActiveSelf(); }));

    ASSERT_TRUE(show(2.f));
    RunFrames(3);
    ASSERT_TRUE(look->Fill()->GetMesh());
    EXPECT_EQ(look->Fill()->GetMesh()->GetBounds().max.y, 2.f);
    EXPECT_TRUE(edgesShown());
    DestroyImmediate(*holder);
    DestroyImmediate(*eye);
}

TEST_F(ZonesTest, GivesUpOnAnOutlineThatCannotBeDrawn) {
    Zone& zone = _scene.AddZone(2, Box(0, 0, 2, 2));
    zone.CaptureZoneCreationAnimation(Box(0, 0, 1, 1), {});
    // Two points enclose no triangle, so the build fails however often it is tried. Five frames
    // leave room for the three tries.
    zone.GenerateZoneMesh(Shapes::Outline{{0, 0}, {1, 1}}, /*checkOverflow=*/false);
    RunFrames(5);
    EXPECT_TRUE(WasLogged("Zone mesh build failed 3 times"));
    // Giving up must still report the created mesh as ready, so that a wait for it can end, and
    // the area falls from the box's 4 to 0.
    EXPECT_TRUE(zone.CreatedMeshReady());
    EXPECT_EQ(zone.MeshArea(), 0.f);
}

TEST_F(ZonesTest, StatusRaisesOneExitAndOneEnterForEachMove) {
    Zone& own = _scene.AddZone(1, Box(0, 0, 10, 10));
    _scene.AddZone(2, Box(8, 0, 20, 10));
    GameplayZoneStatusHandler status;
    status.Init(own);
    std::vector<int> events;
    status.ZoneEnter.Subscribe([&](const Handle<ZoneBase>& zone) { events.push_back(zone->OwnerID()); });
    // Exits are noted as negative ids, so one list shows both kinds of event and their order.
    status.ZoneExit.Subscribe([&](const Handle<ZoneBase>& zone) { events.push_back(-zone->OwnerID()); });

    for (const float x : {5.f, 9.f, 15.f, 16.f, 9.f, -0.15f}) {
        status.UpdateStatus({x, 5});
    }
    // At x = 9 the two outlines overlap. Coming from 5 nothing happens, as the player stays in
    // zone 1; coming from 16 the own zone takes over again, giving -2 and then 1. The step from 15
    // to 16 raises nothing, and -0.15 is already outside, although near enough for IsNearOwnZone.
    EXPECT_THAT(events, ElementsAre(1, -1, 2, -2, 1, -1));
    EXPECT_TRUE(status.IsNearOwnZone({-0.15f, 5}, own));
    EXPECT_FALSE(status.IsNearOwnZone({-0.25f, 5}, own));

    // The diagonal probes are 0.2 along each axis, so they reach past a slanted edge further than past a straight one.
    const Zone& diamond = _scene.AddZone(3, Shapes::Outline{{30, 20}, {40, 30}, {30, 40}, {20, 30}});
    // The point lies 0.25 from the edge x + y = 70, about 0.177 along each axis, so its sum is
    // about 70.35. A straight probe of 0.2 brings that to 70.15, still outside, but a diagonal one
    // takes off 0.4 and lands inside at 69.95.
    const Vector2 outsideSlantedEdge = Vector2{35, 35} + Vector2{1, 1} * (0.25f / std::sqrt(2.f));
    EXPECT_TRUE(GenericZoneScanner::IsNearZone(outsideSlantedEdge, diamond));
}

TEST_F(ZonesTest, AnIntroductionWithoutADurationLeavesTheZoneAsItIs) {
    Zone& zone = _scene.AddZone(2, Box(0, 0, 2, 2));
    const auto inflation = [&] { return zone.ZoneRenderer()->Properties().GetFloat("_Inflate"); };
    // A value that is neither the start nor the end of the animation, so that any write by the
    // call would show.
    zone.ZoneRenderer()->Properties().SetFloat("_Inflate", 0.7f);
    zone.View().IntroductionInflateConfig().Duration = 0.f;
    zone.PlayIntroductionInflateAnimation();
    EXPECT_EQ(inflation(), 0.7f);

    zone.View().IntroductionInflateConfig().Duration = 0.5f;
    zone.PlayIntroductionInflateAnimation();
    // The starting value is set within the call, before a frame runs, so the zone is not drawn
    // once at full size first.
    EXPECT_EQ(inflation(), 0.f);
    RunFrames(120);
    EXPECT_EQ(inflation(), 1.f);
}

TEST_F(ZonesTest, AReflectivePassIsAddedOnceAndTakenAwayAgain) {
    Zone& zone = _scene.AddZone(2, Box(0, 0, 2, 2));
    const auto passes = [&](const Ref<Material>& pass) {
        return std::vector{std::ranges::count(zone.ZoneRenderer()->Materials(), pass),
                           std::ranges::count(zone.CreatedMeshRenderer()->Materials(), pass)};
    };
    const std::vector<Ref<Material>> before = zone.ZoneRenderer()->Materials();
    const Ref<Material> pass = Material::Create("zone-shade");

    zone.SetReflectiveStencilMaterial(pass, true);
    zone.SetReflectiveStencilMaterial(pass, true);
    EXPECT_THAT(passes(pass), ElementsAre(1, 1));
    EXPECT_EQ(zone.ZoneRenderer()->Materials().back(), pass);
    // Gives the created area another material, which must not drop the pass added before.
    zone.UpdateCreatedMeshMaterial();
    EXPECT_THAT(passes(pass), ElementsAre(1, 1)) << "a new material for the created area keeps the pass";

    zone.SetReflectiveStencilMaterial(pass, false);
    EXPECT_THAT(passes(pass), ElementsAre(0, 0));
    // Compares the whole list, so the other materials must also keep their order.
    EXPECT_EQ(zone.ZoneRenderer()->Materials(), before);
}

TEST_F(ZonesTest, RevealsTakeQueuesInTurn) {
    namespace Queue = ZoneCreationShadowRenderQueue;
    for (int i = 0; i < 65; ++i) {
        // The queues run from 1310 to 1373, so the 65th claim wraps round to 1310.
        EXPECT_EQ(Queue::Claim(), 1310 + i % 64);
    }
    // One release more than there were claims, which is logged. Once nothing is claimed the turn
    // starts over: the next claim gives 1310, where merely going on would have given 1311.
    for (int i = 0; i < 66; ++i) {
        Queue::Release();
    }
    EXPECT_TRUE(WasLogged("unbalanced"));
    EXPECT_EQ(Queue::Claim(), 1310);
    EXPECT_EQ(Queue::Claim(), 1311);
    Queue::ResetStaticState();
    EXPECT_EQ(Queue::Claim(), 1310);
    // The count is static and outlives the test, so the last claim is given back.
    Queue::Release();
}

} // namespace
} // namespace Corvel
