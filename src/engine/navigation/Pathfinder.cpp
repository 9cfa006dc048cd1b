/*
 * Joins the grid to its search and tracks the enabled pathfinders, the last of which is the active
 * one.
 */
#include "engine/navigation/Pathfinder.h"

namespace Corvel {
namespace {

std::vector<Pathfinder*> enabledPathfinders;

} // namespace

Pathfinder* Pathfinder::Active() {
    return enabledPathfinders.empty() ? nullptr : enabledPathfinders.back();
}

void Pathfinder::UpdateGraph(const Bounds& box) {
    _queuedUpdates.push_back({ToVector2(box.min), ToVector2(box.max)});
}

void Pathfinder::FlushGraphUpdates() {
    _graph.Update(_queuedUpdates);
    _queuedUpdates.clear();
}

bool Pathfinder::FindPath(Vector2 start, Vector2 end, std::vector<Vector2>& points) {
    // Queued boxes are looked at first, lest the path cross cells that have since been blocked.
    FlushGraphUpdates();
    return _search.FindPath(_graph, start, end, points);
}

void Pathfinder::OnEnable() {
    enabledPathfinders.push_back(this);
}

void Pathfinder::OnDisable() {
    std::erase(enabledPathfinders, this);
}

} // namespace Corvel
