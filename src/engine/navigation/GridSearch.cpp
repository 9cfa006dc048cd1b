#include "engine/navigation/GridSearch.h"

#include "engine/navigation/GridGraph.h"

#include <algorithm>
#include <array>

namespace Corvel {
namespace {

constexpr int StraightCost = 1000;
constexpr int DiagonalCost = 1414;
constexpr int Nowhere = -1;
/// The sides first, then each corner between the side before it and the one after.
constexpr Vector2Int Steps[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
constexpr int SideCount = 4;
constexpr int StepCosts[] = {StraightCost, StraightCost, StraightCost, StraightCost,
                             DiagonalCost, DiagonalCost, DiagonalCost, DiagonalCost};

int CostOverOpenGround(Vector2Int offset) {
    const Vector2Int span = glm::abs(offset);
    return StraightCost * std::abs(span.x - span.y) + DiagonalCost * std::min(span.x, span.y);
}

/// Which of the steps from a walkable cell may be taken: a corner only where both sides beside it are open.
/// Away from the grid's edge every neighbour is in it, and is looked up by its index alone.
std::array<bool, std::size(Steps)> OpenSteps(const GridGraph& graph, Vector2Int cell) {
    const bool isInside = cell.x > 0 && cell.y > 0 && cell.x < graph.Width() - 1 && cell.y < graph.Height() - 1;
    const int index = graph.IndexOf(cell);
    const auto isWalkable = [&](int step) {
        return isInside ? graph.IsWalkableAt(index + Steps[step].x + Steps[step].y * graph.Width())
                        : graph.IsWalkable(cell + Steps[step]);
    };
    std::array<bool, std::size(Steps)> open{};
    for (int side = 0; side < SideCount; ++side) {
        open[side] = isWalkable(side);
    }
    for (int corner = SideCount; corner < std::ssize(Steps); ++corner) {
        const int before = corner - SideCount;
        const int after = (before + 1) % SideCount;
        open[corner] = open[before] && open[after] && isWalkable(corner);
    }
    return open;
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
        const auto open = OpenSteps(graph, cell);
        for (int step = 0; step < std::ssize(Steps); ++step) {
            if (open[step]) {
                Reach(graph, cell + Steps[step], best.Index, cost + StepCosts[step], goal);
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
