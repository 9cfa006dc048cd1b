#include "engine/navigation/GridSearch.h"

#include "engine/navigation/GridGraph.h"

#include <algorithm>

namespace Corvel {
namespace {

constexpr int StraightCost = 1000;
constexpr int DiagonalCost = 1414;
constexpr int Nowhere = -1;
constexpr Vector2Int Steps[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

int CostOverOpenGround(Vector2Int offset) {
    const Vector2Int span = glm::abs(offset);
    return StraightCost * std::abs(span.x - span.y) + DiagonalCost * std::min(span.x, span.y);
}

bool CanStep(const GridGraph& graph, Vector2Int cell, Vector2Int step) {
    return graph.IsWalkable(cell + step) && graph.IsWalkable({cell.x + step.x, cell.y}) &&
           graph.IsWalkable({cell.x, cell.y + step.y});
}

} // namespace

bool GridSearch::FindPath(GridGraph& graph, Vector2 start, Vector2 end, std::vector<Vector2>& points) {
    points.clear();
    const auto first = graph.GetNearest(start);
    const auto goal = first ? graph.GetNearest(end, first->Area) : std::nullopt;
    if (!goal) {
        return false;
    }
    Search(graph, first->Cell, goal->Cell);

    points.push_back(goal->Cell == graph.CellAt(end) ? end : goal->Position);
    for (int index = _visits[graph.IndexOf(goal->Cell)].From; index != Nowhere; index = _visits[index].From) {
        // The start stands for its own cell, lest the agent turn back to that cell's centre.
        if (graph.CellOf(index) != graph.CellAt(start)) {
            points.push_back(graph.CenterOf(graph.CellOf(index)));
        }
    }
    points.push_back(start);
    std::ranges::reverse(points);
    return true;
}

void GridSearch::Search(const GridGraph& graph, Vector2Int first, Vector2Int goal) {
    ++_search;
    _visits.resize(static_cast<std::size_t>(graph.Width() * graph.Height()));
    _open.clear();
    Reach(graph, first, Nowhere, 0, goal);
    while (!_open.empty() && _open.front().Remaining > 0) {
        std::ranges::pop_heap(_open, std::greater());
        const Candidate best = _open.back();
        _open.pop_back();
        const int cost = best.Estimate - best.Remaining;
        if (cost > _visits[best.Index].Cost) {
            continue;
        }
        const Vector2Int cell = graph.CellOf(best.Index);
        for (const Vector2Int step : Steps) {
            if (CanStep(graph, cell, step)) {
                Reach(graph, cell + step, best.Index, cost + CostOverOpenGround(step), goal);
            }
        }
    }
}

void GridSearch::Reach(const GridGraph& graph, Vector2Int cell, int from, int cost, Vector2Int goal) {
    Visit& visit = _visits[graph.IndexOf(cell)];
    if (visit.Search == _search && visit.Cost <= cost) {
        return;
    }
    visit = {_search, cost, from};
    const int remaining = CostOverOpenGround(goal - cell);
    _open.push_back({cost + remaining, remaining, graph.IndexOf(cell)});
    std::ranges::push_heap(_open, std::greater());
}

} // namespace Corvel
