/*
 * Times three pieces of work behind a match: a physics step, a path search and the triangulation
 * of a zone. The first two share a scripted match, in which heads wander at a fixed speed, drag
 * trails behind them and have one zone's path set anew in each step. The path search first plays
 * that match until the trails are full, then scans them as obstacles. Fixed seeds make the match's
 * own random draws and the path's end points repeat from run to run.
 */
#include "engine/math/Triangulator.h"
#include "engine/navigation/Pathfinder.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/runtime/Engine.h"
#include "support/Shapes.h"

#include <benchmark/benchmark.h>

namespace Corvel {
namespace {

constexpr int Players = 14;
constexpr int ZonePoints = 600;
constexpr std::size_t TrailPoints = 150;
constexpr float StepSeconds = 0.035f;

/// A busy match as the physics sees it: walls, and a head, a large zone and a long trail for each player.
class Match {
public:
    Match() {
        auto& walls = Node::Create("Walls").Add<PolygonCollider>();
        walls.SetPath(0, Shapes::Box(-160, -160, 160, 160));
        walls.SetPath(1, Shapes::Coast(_random, 100.f, 1200, 0.004f));
        for (const Vector2 home : Shapes::Blob({}, 50.f, Players)) {
            _players.push_back(AddPlayer(home));
        }
    }

    // Shuts the engine down with the match, so that a benchmark function that is run again builds
    // its nodes from the start.
    ~Match() { Engine::Shutdown(); }

    void Step() {
        for (Player& player : _players) {
            player.Heading += _random.Range(-12.f, 12.f);
            player.Body->Velocity = FromHeading(player.Heading) * 18.f;
            // A full trail drops its oldest point before taking a new one, so its length stays at
            // 150. The point is taken before the simulation, so the trail ends where the head was
            // when the step began.
            if (player.Points.size() == TrailPoints) {
                player.Points.erase(player.Points.begin());
            }
            player.Points.push_back(player.Body->Owner().Position2D());
            player.Trail->SetPoints(player.Points);
        }
        Player& capturer = _players[_random.Range(0, Players)];
        // The outline is the one the zone already has: the collider is handed 600 points in each
        // step, as after a capture, while the zones keep their shape.
        capturer.Zone->SetPath(0, capturer.Outline);
        Physics::Simulate(StepSeconds);
    }

private:
    // The pointers do not own their components. AddPlayer fills the first four fields by position,
    // so a new field among them shifts the rest.
    struct Player {
        PhysicsBody* Body;
        PolygonCollider* Zone;
        EdgeCollider* Trail;
        Shapes::Outline Outline;
        Shapes::Outline Points = {};
        float Heading = 0.f;
    };

    static Player AddPlayer(Vector2 home) {
        Node& head = Node::Create("Head");
        head.SetPosition2D(home);
        head.Add<CircleCollider>().SetRadius(0.75f);
        Player player{&head.Add<PhysicsBody>(), &Node::Create("Zone").Add<PolygonCollider>(),
                      &Node::Create("Trail").Add<EdgeCollider>(), Shapes::Blob(home, 20.f, ZonePoints, 9, 0.3f)};
        player.Body->TriggerStayed.Subscribe([](auto) {});
        player.Zone->SetTrigger(true);
        player.Zone->SetPath(0, player.Outline);
        player.Trail->SetTrigger(true);
        player.Trail->SetEdgeRadius(0.5f);
        // This layer is what the path benchmark's obstacle mask selects; change the two together.
        player.Trail->Owner().SetLayer(1);
        return player;
    }

    RandomStream _random{1};
    std::vector<Player> _players;
};

void PhysicsStep(benchmark::State& state) {
    Match match;
    // Nothing warms up here: trails start empty and reach full length during the first 150
    // measured steps.
    for ([[maybe_unused]] auto iteration : state) {
        match.Step();
    }
}

void PathAcrossTheArena(benchmark::State& state) {
    Match match;
    for (std::size_t step = 0; step < TrailPoints; ++step) {
        match.Step();
    }
    Pathfinder& pathfinder = Node::Create("Grid").Add<Pathfinder>();
    pathfinder.Graph().SetDimensions({}, 140, 140, 2.f);
    pathfinder.Graph().ObstacleMask = LayerBit(1);
    // The scan comes after the trails are full and the dimensions and mask are set. The match does
    // not move again, so the searches run on a graph scanned once.
    pathfinder.Graph().Scan();
    RandomStream random(2);
    std::vector<Vector2> path;
    for ([[maybe_unused]] auto iteration : state) {
        // The ends lie opposite each other at radius 90, so each search spans 180 units through
        // the centre.
        const Vector2 start = random.OnUnitCircle() * 90.f;
        pathfinder.FindPath(start, -start, path);
    }
}

void TriangulateAZone(benchmark::State& state) {
    const auto outline = Shapes::Blob({}, 20.f, ZonePoints, 9, 0.3f);
    Triangulator triangulator;
    for ([[maybe_unused]] auto iteration : state) {
        benchmark::DoNotOptimize(triangulator.Triangulate(outline));
    }
}

BENCHMARK(PhysicsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(PathAcrossTheArena)->Unit(benchmark::kMicrosecond);
BENCHMARK(TriangulateAZone)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Corvel
