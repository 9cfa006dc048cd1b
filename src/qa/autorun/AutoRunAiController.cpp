/*
 * Drives a bot so that the same seed gives the same choices. UpdateAI runs once a step: it takes
 * in the last path result, picks four waypoints when none are left, checks for being stuck, asks
 * for paths and heads for the first waypoint. All chance comes from one AutoRunSeed, so the number
 * and order of draws are part of the result. Points are snapped to a quarter-unit grid to keep
 * small float differences out of the decisions.
 */
#include "qa/autorun/AutoRunAiController.h"

#include "engine/behaviour/BehaviorTree.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "gameplay/GameLayers.h"
#include "gameplay/match/player/PlayerBase.h"
#include "gameplay/territory/geometry/TrailQueryUtils.h"
#include "qa/autorun/AutoRunSeed.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float GridCellsInAUnit = 4.f;
constexpr float CheckStuckInCycleInterval = 1.f;
constexpr float WaypointMetDistance = 5.5f;
constexpr float ShortestWander = 3.f;
constexpr float LongestWander = 10.f;
constexpr float LongestHomelessWander = 5.f;
/// Stands in for a physics step that is not set.
constexpr float FallbackFixedStep = 0.02f;
/// Below this squared distance the destination has not moved.
constexpr float SameDestination = 1e-10f;

int GridKey(float coordinate) {
    return Math::RoundToInt(coordinate * GridCellsInAUnit);
}

/// FNV-1a over the two keys as whole words.
std::uint32_t HashGridPoint(int x, int y) {
    constexpr std::uint32_t Basis = 2'166'136'261u;
    constexpr std::uint32_t Prime = 16'777'619u;
    return (((Basis ^ static_cast<std::uint32_t>(x)) * Prime) ^ static_cast<std::uint32_t>(y)) * Prime;
}

} // namespace

Vector2 AutoRunAiController::SnapToGrid(Vector2 point) {
    // 1.3 becomes 5.2, rounds to 5 and comes back as 1.25.
    return Vector2{Math::Round(point.x * GridCellsInAUnit), Math::Round(point.y * GridCellsInAUnit)} / GridCellsInAUnit;
}

Vector2 AutoRunAiController::GetDeterministicZonePoint(PointSpan points, int selector) {
    // The smallest hash wins, so the order of the points plays no part. Equal hashes are settled
    // by x and then y, which leaves ties only between points of the same grid cell.
    return SnapToGrid(*std::ranges::min_element(points, {}, [selector](Vector2 point) {
        const int x = GridKey(point.x);
        const int y = GridKey(point.y);
        return std::tuple(HashGridPoint(x, y) ^ static_cast<std::uint32_t>(selector), x, y);
    }));
}

int AutoRunAiController::StuckCheckSteps(float fixedStep) {
    const float step = fixedStep > 0.f ? fixedStep : FallbackFixedStep;
    // A step of 0.02 gives 50 checks apart; a step of 4 would round to 0 and is raised to 1.
    return std::max(1, Math::RoundToInt(CheckStuckInCycleInterval / step));
}

void AutoRunAiController::Initialize(PlayerBase& player) {
    PathFollowingAIController::Initialize(player);
    // The tree would otherwise go on making its own decisions for the same player.
    if (const auto& tree = player.GetBehaviorTree()) {
        tree->StopTree();
        tree->SetEnabled(false);
    }
}

void AutoRunAiController::SetSeed(int seed) {
    _seededRandomizer = MakeRef<AutoRunSeed>(seed);
}

void AutoRunAiController::UpdateAI() {
    // OnPathComplete only leaves the count here, so the cooldown changes at a fixed place in the
    // step, whenever the answer came. It is taken in even on steps where the bot does not think.
    if (const std::optional<int> nodeCount = std::exchange(_pendingCompletedPathNodeCount, std::nullopt)) {
        _pathCooldownFrames = *nodeCount;
    }
    if (!_seededRandomizer || !ShouldThink()) {
        return;
    }
    if (_waypoints.empty()) {
        ChooseDestinations(ChooseDestinationReasons::Default);
        return;
    }

    // May replace the waypoints, but with four new ones, so front() below stays valid.
    CheckStuck();
    // Seeing the trail does not change the destination. It asks for a path at once, whatever the
    // cooldown, and no more than once until a waypoint is met.
    if (!_hunting && SensesLocalPlayerTrail()) {
        RequestPath(_waypoints.front());
        _hunting = true;
    }
    // Paths are searched for their cost alone: following them would tie the run to when each answer came.
    if (ComputingPath() || _pathCooldownFrames > 0) {
        // After a path of 12 points, 12 thinking steps count down and the thirteenth asks again.
        // The count may fall below 0 during a long search; the next result overwrites it.
        --_pathCooldownFrames;
    } else {
        RequestPath(_waypoints.front());
    }

    _pointToReach = _waypoints.front();
    if (SqrDistance(Position(), _pointToReach) <= WaypointMetDistance * WaypointMetDistance) {
        // The destination was copied above, so it stays on the waypoint just met until the next
        // one is taken.
        _waypoints.erase(_waypoints.begin());
        _hunting = false;
    }
}

void AutoRunAiController::OnPathComplete(const NavPath& path) {
    PathFollowingAIController::OnPathComplete(path);
    // A failed path sets no cooldown, so the next thinking step may ask again.
    _pendingCompletedPathNodeCount = path.HasError() ? 0 : static_cast<int>(path.Points.size());
}

void AutoRunAiController::CheckStuck() {
    if (++_stuckCheckFrames < StuckCheckSteps(Time::FixedStep())) {
        return;
    }
    // Stuck means an unchanged destination, not an unchanged position. The first check that sees a
    // destination notes it and the next gives it up, so at 50 steps a check it lasts between 50
    // and 100 steps.
    if (SqrDistance(_pointToReach, _lastPointToReach) < SameDestination) {
        ChooseDestinations(ChooseDestinationReasons::Default);
    }
    _stuckCheckFrames = 0;
    _lastPointToReach = _pointToReach;
}

// The local player's trail outranks every other, and no other leads to anything, so the rest need no order.
bool AutoRunAiController::SensesLocalPlayerTrail() const {
    // The centre lies as far ahead as the radius is long, so the circle runs from the bot to 20
    // units in front of it.
    const Vector2 center = Position() + ToVector2(_player->Owner().Up()) * ForwardSeeDistance;
    const auto isLocal = [](int ownerId) { return ownerId == LocalPlayerOwnerId; };
    return !isLocal(_player->OwnerID()) &&
           TrailQueryUtils::FirstTrailInCircle(center, ForwardSeeDistance, GameLayers::TrailsMask, isLocal);
}

void AutoRunAiController::ChooseDestinations(ChooseDestinationReasons /*reason*/) {
    if (!_seededRandomizer) {
        return;
    }
    // The entry is visited last but drawn second. Reordering these calls would give other
    // waypoints for the same seed.
    const Vector2 exit = ChooseRandomZoneDest();
    const Vector2 entry = ChooseRandomZoneDest();
    const Vector2 first = ChooseRandomWorldDest(exit);
    _waypoints = {exit, first, ChooseRandomWorldDest(first), entry};
}

Vector2 AutoRunAiController::ChooseRandomZoneDest() {
    if (!_seededRandomizer) {
        return {};
    }
    AutoRunSeed& dice = *_seededRandomizer;
    if (const PointSpan outline = ZonePoints(); !outline.empty()) {
        // One draw with an outline, four without, so losing its territory also shifts all the
        // bot's later draws.
        return GetDeterministicZonePoint(outline, dice.NextInt(0, std::numeric_limits<int>::max()));
    }
    // Braces evaluate from left to right, which fixes that x is drawn before y; a call in
    // parentheses would not.
    const Vector2 signs{dice.NextInt(0, 2) == 1 ? -1.f : 1.f, dice.NextInt(0, 2) == 1 ? -1.f : 1.f};
    const Vector2 offset{Math::Round(dice.NextFloat(0.f, LongestHomelessWander)),
                         Math::Round(dice.NextFloat(0.f, LongestHomelessWander))};
    return SnapToGrid(Position() + offset * signs);
}

// Needs the seed to be set; ChooseDestinations checks it beforehand. Each axis moves by 3 to 10
// whole units, so the point never equals its origin.
Vector2 AutoRunAiController::ChooseRandomWorldDest(Vector2 origin) {
    AutoRunSeed& dice = *_seededRandomizer;
    const Vector2 signs{dice.NextInt(0, 2) == 1 ? 1.f : -1.f, dice.NextInt(0, 2) == 1 ? -1.f : 1.f};
    const Vector2 offset{Math::Round(dice.NextFloat(ShortestWander, LongestWander)),
                         Math::Round(dice.NextFloat(ShortestWander, LongestWander))};
    return SnapToGrid(origin + offset * signs);
}

void AutoRunAiController::SetBackToZone() {
    // Each call of this function draws from the seed, so how often it is called affects later
    // choices.
    PutBackInZone([this] { return ChooseRandomZoneDest(); });
}

} // namespace Corvel
