/*
 * Runs path requests over a grid of 30 by 30 nodes, 2 units apart and centred on the origin, so
 * that node centres lie at odd coordinates from -29 to 29. One edge collider serves as the
 * obstacle: a scan or a box update turns it, together with the rules, into walkable nodes and
 * areas, and the agent's requests are answered as frames run. A change to the collider or the
 * rules reaches the graph only through a scan or an update, so the change comes first and the
 * refresh after it.
 */
#include "engine/navigation/PathAgent.h"
#include "engine/navigation/Pathfinder.h"
#include "engine/navigation/RaycastModifier.h"
#include "engine/physics/EdgeCollider.h"
#include "support/EngineTest.h"
#include "support/Shapes.h"

#include <array>
#include <map>
#include <random>
#include <set>

namespace Corvel {
namespace {

class NavigationTest : public EngineTest {
protected:
    NavigationTest() {
        _graph.SetDimensions({}, 30, 30, 2.f);
        // The mask and the wall's layer must agree, or a scan passes over the wall.
        _graph.ObstacleMask = LayerBit(9);
        _wall.Owner().SetLayer(9);
        _wall.SetTrigger(true);
        _wall.SetEdgeRadius(0.5f);
    }

    void BuildWall(const Shapes::Outline& points) {
        _wall.SetPoints(points);
        _graph.Scan();
    }

    // The callback writes into a local by reference, so the answer has to come while RunFrames
    // runs.
    NavPath Request(Vector2 start, Vector2 end) {
        NavPath result;
        _agent.StartPath(start, end, [&result](const NavPath& path) { result = path; });
        RunFrames();
        return result;
    }

    Pathfinder& _pathfinder = Node::Create("Grid").Add<Pathfinder>();
    GridGraph& _graph = _pathfinder.Graph();
    EdgeCollider& _wall = Node::Create("Wall").Add<EdgeCollider>();
    PathAgent& _agent = Node::Create("Bot").Add<PathAgent>();
};

// The wall starts below the grid and ends at y = 20, which leaves the gap above its tip as the
// only way. Straight lines over the tip measure twice the root of 15 * 15 + 19.5 * 19.5, about
// 49.2, so a limit of 62 allows some zigzag but no long detour.
TEST_F(NavigationTest, GoesRoundAWallAndSmoothsToItsCorners) {
    BuildWall({{0, -40}, {0, 20}});
    const NavPath raw = Request({-15, 0.5f}, {15, 0.5f});
    _agent.Owner().Add<RaycastModifier>();
    const NavPath smooth = Request({-15, 0.5f}, {15, 0.5f});

    EXPECT_GT(raw.Points.size(), 20u);
    EXPECT_LE(smooth.Points.size(), 5u);
    for (const NavPath& path : {raw, smooth}) {
        EXPECT_EQ(path.Points.front(), Vector2(-15, 0.5f));
        EXPECT_EQ(path.Points.back(), Vector2(15, 0.5f));
        float length = 0.f;
        for (std::size_t i = 1; i < path.Points.size(); ++i) {
            const Vector2 leg = path.Points[i] - path.Points[i - 1];
            EXPECT_FALSE(_wall.Shape().Cast({path.Points[i - 1], Normalized(leg), Magnitude(leg), 0.f}));
            length += Magnitude(leg);
        }
        EXPECT_LT(length, 62.f);
    }
}

// The wall follows y = x past both corners of the grid, so start and goal lie in different areas.
// The path then ends on the start's side, where y is greater than x.
TEST_F(NavigationTest, StopsAtABarrierUntilABoxUpdateOpensIt) {
    BuildWall({{-40, -40}, {40, 40}});
    EXPECT_NE(_graph.GetNearest({-9, 9})->Area, _graph.GetNearest({9, -9})->Area);
    const Vector2 end = Request({-9, 9}, {9, -9}).Points.back();
    EXPECT_GT(end.y, end.x);

    // Disabling the collider leaves the graph as it was, and so must a discarded update: the goal
    // stays out of reach until the box is queued again.
    _wall.SetEnabled(false);
    _pathfinder.UpdateGraph(Bounds::FromCenter({}, Vector3(0.5f)));
    _pathfinder.DiscardGraphUpdates();
    EXPECT_NE(Request({-9, 9}, {9, -9}).Points.back(), Vector2(9, -9));
    _pathfinder.UpdateGraph(Bounds::FromCenter({}, Vector3(0.5f)));
    EXPECT_EQ(Request({-9, 9}, {9, -9}).Points.back(), Vector2(9, -9));
    EXPECT_FALSE(_graph.IsWalkable(_graph.CellAt({21, 21})));
}

// A trail queues a box round each of its points; where the boxes overlap, a cell is asked once and ends as if each box
// had been looked at in turn.
TEST_F(NavigationTest, OverlappingBoxUpdatesAskEachCellOnce) {
    BuildWall({{-10, -3}, {10, 3}});
    std::vector<Vector2> asked;
    // Added after the scan, so the list holds only what the updates below ask.
    _graph.AddRule([&asked](Vector2 position) {
        asked.push_back(position);
        return true;
    });
    // Not done through BuildWall, whose scan would refresh the whole grid and leave nothing for
    // the boxes to change.
    _wall.SetPoints(std::vector<Vector2>{{-10, 3}, {10, -3}});
    for (const float x : {-10.f, -8.f, -6.f, 5.f, 6.f}) {
        _pathfinder.UpdateGraph(Bounds::FromCenter({x, 0, 0}, Vector3(1.f)));
    }
    _pathfinder.FlushGraphUpdates();

    std::vector<Vector2> once = asked;
    std::ranges::sort(once, {}, [](Vector2 point) { return std::pair(point.x, point.y); });
    // Sorting puts equal positions side by side, so an empty tail from unique means that no cell
    // was asked twice.
    EXPECT_EQ(std::ranges::unique(once).begin(), once.end());
    // Each box reaches a clearance and a node further; the rule is asked of the cells that the wall leaves clear.
    std::set<std::pair<int, int>> reached;
    for (const float x : {-10.f, -8.f, -6.f, 5.f, 6.f}) {
        // Half a box is 0.5, the clearance 1 and a node 2, together 3.5. The boxes at -10, -8 and
        // -6 cover the columns centred from -13 to -3, those at 5 and 6 the columns from 1 to 9:
        // 11 columns of 4 rows make 44 cells, where box by box it would be 84.
        const Vector2Int first = _graph.CellAt({x - 3.5f, -3.5f});
        const Vector2Int last = _graph.CellAt({x + 3.5f, 3.5f});
        for (int cellX = first.x; cellX <= last.x; ++cellX) {
            for (int cellY = first.y; cellY <= last.y; ++cellY) {
                reached.insert({cellX, cellY});
            }
        }
    }
    std::size_t clear = 0;
    for (const auto& [x, y] : reached) {
        const Vector2 center = _graph.CenterOf({x, y});
        EXPECT_EQ(_graph.IsWalkable({x, y}), !_wall.Shape().OverlapsCircle(center, 1.f)) << x << " " << y;
        clear += _graph.IsWalkable({x, y}) ? 1 : 0;
    }
    EXPECT_EQ(asked.size(), clear);
    EXPECT_GT(clear, 20u);
}

// Cells are blocked and opened a few at a time, as trails grow and go, cutting pockets off and opening them again:
// after each change two nodes share an area exactly when a path of sides joins them.
TEST_F(NavigationTest, AreasFollowEachChangeAsAFreshFloodWould) {
    std::set<std::pair<int, int>> blocked;
    _graph.AddRule([&](Vector2 position) {
        const Vector2Int cell = _graph.CellAt(position);
        return !blocked.contains({cell.x, cell.y});
    });
    _graph.Scan();
    // Floods each part over its four sides. A part's area must not have occurred in an earlier
    // part, and each of its cells must report that same area; touching at a corner joins nothing.
    const auto expectAreasJoinedBySides = [&](int step) {
        std::vector<int> component(30 * 30, -1);
        std::map<int, int> areaOfComponent;
        std::set<int> areasSeen;
        for (int seed = 0; seed < 30 * 30; ++seed) {
            if (!_graph.IsWalkable(_graph.CellOf(seed)) || component[seed] >= 0) {
                continue;
            }
            const int area = _graph.GetNearest(_graph.CenterOf(_graph.CellOf(seed)))->Area;
            ASSERT_TRUE(areasSeen.insert(area).second) << "two parts share area " << area << " at step " << step;
            std::vector<int> open{seed};
            component[seed] = seed;
            while (!open.empty()) {
                const Vector2Int cell = _graph.CellOf(open.back());
                open.pop_back();
                ASSERT_EQ(_graph.GetNearest(_graph.CenterOf(cell))->Area, area) << "a part split, at step " << step;
                for (const Vector2Int side :
                     {Vector2Int(1, 0), Vector2Int(-1, 0), Vector2Int(0, 1), Vector2Int(0, -1)}) {
                    const Vector2Int next = cell + side;
                    // The neighbour may lie off the grid, so walkability is asked before the cell
                    // is turned into an index.
                    if (_graph.IsWalkable(next) && component[_graph.IndexOf(next)] < 0) {
                        component[_graph.IndexOf(next)] = seed;
                        open.push_back(_graph.IndexOf(next));
                    }
                }
            }
        }
    };
    std::mt19937 random(11);
    const auto toggle = [&](Vector2Int cell, bool block) {
        // The condition itself changes the set and holds only if something did change. The rule
        // therefore sees the new state when the graph updates, and a repeated cell causes no
        // update.
        if (block ? blocked.insert({cell.x, cell.y}).second : blocked.erase({cell.x, cell.y}) > 0) {
            const Extent area = Extent::Between(_graph.CenterOf(cell), _graph.CenterOf(cell));
            _graph.Update({&area, 1});
        }
    };
    for (int step = 0; step < 500; ++step) {
        const Vector2Int start(static_cast<int>(random() % 30), static_cast<int>(random() % 30));
        const Vector2Int heading = std::array{Vector2Int(1, 0), Vector2Int(0, 1), Vector2Int(1, 1)}[random() % 3];
        // Mostly strokes that block, as trails do, and now and then one that opens.
        const bool block = random() % 3 != 0;
        const int length = 1 + static_cast<int>(random() % 8);
        for (int along = 0; along < length; ++along) {
            // Strokes that leave the grid stick to its edge: from column 28 heading right, the
            // columns are 28, 29, 29 and so on.
            toggle(glm::clamp(start + heading * along, Vector2Int(0), Vector2Int(29)), block);
            if (step % 7 == 0) {
                expectAreasJoinedBySides(step);
            }
        }
        expectAreasJoinedBySides(step);
        // An ASSERT in the lambda leaves only the lambda, so the loop has to look for the failure
        // itself.
        if (HasFailure()) {
            return;
        }
    }
}

TEST_F(NavigationTest, RulesBlockNodesAndAnEmptyGraphIsAnError) {
    const int onlyFarRight = _graph.AddRule([](Vector2 position) { return position.x > 20.f; });
    _graph.Scan();
    // The first column whose centre lies beyond 20 is the one at 21, and a query from far outside
    // the grid still finds it.
    EXPECT_EQ(_graph.GetNearest({-500, 3})->Position, Vector2(21, 3));

    _graph.RemoveRule(onlyFarRight);
    _graph.AddRule([](Vector2) { return false; });
    _graph.Scan();
    EXPECT_TRUE(Request({}, {5, 5}).HasError());
}

TEST_F(NavigationTest, OnlyTheLatestUncancelledRequestIsAnswered) {
    _graph.Scan();
    std::vector<int> answered;
    const auto note = [&answered](const NavPath& path) { answered.push_back(path.Id); };
    _agent.StartPath({}, {5, 5}, note);
    _agent.CancelCurrentPathRequest();
    RunFrames();
    _agent.StartPath({}, {5, 5}, note);
    // Replaces the request before it, which must then stay unanswered; the second frame below
    // would show a late answer.
    const int latest = _agent.StartPath({}, {9, 9}, note);
    EXPECT_TRUE(answered.empty());
    RunFrames(2);
    EXPECT_EQ(answered, std::vector{latest});

    // An answer may ask for the next path, which waits for a later update; a request with no answer to give is done.
    answered.clear();
    // Ids rise by one with each request, so the nested one is first + 1.
    const int first = _agent.StartPath({}, {5, 5}, [&](const NavPath& path) {
        answered.push_back(path.Id);
        _agent.StartPath({}, {7, 7}, note);
    });
    EXPECT_FALSE(_agent.IsDone());
    RunFrames(1);
    EXPECT_EQ(answered, std::vector{first});
    EXPECT_FALSE(_agent.IsDone());
    RunFrames(1);
    EXPECT_EQ(answered, (std::vector{first, first + 1}));
    EXPECT_TRUE(_agent.IsDone());
    _agent.StartPath({}, {5, 5}, nullptr);
    EXPECT_TRUE(_agent.IsDone());
}

} // namespace
} // namespace Corvel
